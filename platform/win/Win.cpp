/*
 * Font files go through Qt's font database, and the other calls work on their arguments or pass
 * them to the vcl layer or the desktop. The one state kept here is the font table: AddFontResource
 * stores Qt's id under the resolved disk path, and RemoveFontResource finds it again only when its
 * own argument resolves to the same text.
 */
#include "platform/win/Win.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QImage>
#include <QRegion>
#include <QUrl>
#include <map>

#include "platform/rtl/Path.h"
#include "platform/vcl/QtBridge.h"

namespace win {

std::unique_ptr<vcl::TRegion> BitmapToRegion(const vcl::TBitmap& bitmap, vcl::TColor transparent) {
  const QImage& img = bitmap.Image();
  if (img.isNull()) return nullptr;
  // The alpha byte is masked off here and in both pixel tests, so only red, green and blue decide.
  const QRgb key = vcl::ToQRgb(transparent) & 0xFFFFFFu;
  auto region = std::make_unique<vcl::TRegion>();
  for (int y = 0; y < img.height(); ++y) {
    int x = 0;
    while (x < img.width()) {
      while (x < img.width() && (img.pixel(x, y) & 0xFFFFFFu) == key) ++x;
      if (x >= img.width()) break;
      const int x0 = x;
      while (x < img.width() && (img.pixel(x, y) & 0xFFFFFFu) != key) ++x;
      // The right edge is exclusive: when pixels 2 to 4 of a row differ from the key, x0 is 2 and
      // x stops at 5.
      region->Add(vcl::Rect(x0, y, x, y + 1));
    }
  }
  if (region->Empty()) return nullptr;
  return region;
}

void SetWindowRgn(vcl::TForm& form, const vcl::TRegion* region) { form.SetWindowRegion(region); }

namespace {
std::map<std::string, int>& AddedFonts() {
  static std::map<std::string, int> fonts;
  return fonts;
}
}  // namespace

int AddFontResource(const std::string& path) {
  // A FIFO or a device under FONTS would be read for ever.
  const std::string disk = rtl::ResolveRegularFile(path);
  if (disk.empty()) return 0;
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(disk));
  if (id < 0) return 0;
  AddedFonts()[disk] = id;
  return static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

bool RemoveFontResource(const std::string& path) {
  auto it = AddedFonts().find(rtl::ResolveName(path));
  if (it == AddedFonts().end()) return false;
  const bool removed = QFontDatabase::removeApplicationFont(it->second);
  AddedFonts().erase(it);
  return removed;
}

std::string SubstituteFamily(const std::string& family) { return vcl::FontFamilyFor(family); }

int ShowCursor(bool show) { return vcl::ShowSystemCursor(show); }

bool ShellExecuteOpen(const std::string& url) {
  const QUrl u(vcl::ToQString(url), QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  // Any other scheme, such as file, returns false before the desktop is asked.
  if (!u.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return false;
  return QDesktopServices::openUrl(u);
}

}  // namespace win
