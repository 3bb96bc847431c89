#pragma once
// Conversions between the library's values and Qt's, for the library's own
// sources and for windowed controls that wrap a Qt widget.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

namespace vcl {

inline QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
inline TColor FromQRgb(unsigned rgb) {
  return RGB(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
             static_cast<int>(rgb & 0xFF));
}
inline unsigned ToQRgb(TColor c) {
  return 0xFF000000u | (static_cast<unsigned>(GetRValue(c)) << 16) |
         (static_cast<unsigned>(GetGValue(c)) << 8) | static_cast<unsigned>(GetBValue(c));
}

// Game text (Windows-1251) to Qt text and back.
inline QString ToQString(const std::string& text) {
  return QString::fromStdString(rtl::Cp1251ToUtf8(text));
}
// Game text whose CR and CR LF end lines, as Qt writes line ends.
inline QString ToQLines(const std::string& text) {
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}
inline std::string FromQString(const QString& text) { return rtl::Utf8ToCp1251(text.toStdString()); }

inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

QFont ToQFont(const TFont& font);

// The bytes of a game file ("GRAFIX\\X-Logo.bmp"); EFOpenError naming it when
// it cannot be read.
QByteArray ReadGameFile(const std::string& gameName);
std::string InvalidGraphicText(const std::string& gameName);
// A BMP or GIF file that ends before what its headers announce.
bool PictureCutShort(const QByteArray& data);

}  // namespace vcl
