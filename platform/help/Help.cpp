/*
 * Reads a compiled HTML help file through libmspack and shows its topics and keyword index in a Qt
 * window. ChmFile extracts objects into memory by path, HelpBrowser hands those bytes to
 * QTextBrowser as chm resources, and HelpWindow turns link clicks and index choices into showTopic
 * calls. THookHelpSystem ties them together on demand: the file is opened at the first request,
 * the index is parsed when first wanted, and the window is built when there is something to show.
 * The window holds plain pointers to the ChmFile and to the index entries, so the help system has
 * to keep both alive as long as the window uses them.
 */
#include "platform/help/Help.h"

#include <mspack.h>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"

namespace help {

namespace {

// A private scheme that marks addresses inside the help file, so that loadResource and followLink
// can tell them from web links.
const char* const kScheme = "chm";

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder d(QStringDecoder::Utf8);
    const QString decoded = d.decode(bytes);  // decoding is lazy until it becomes a QString
    return !d.hasError();
}

QString FromCp1251(const QByteArray& bytes) {
    return QString::fromStdString(rtl::Cp1251ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

// Text of the help file: UTF-8 when it says so or is valid UTF-8, else
// Windows-1251, the code page of a Russian help file.
QString DecodeText(const QByteArray& bytes) {
    // Only the first 1024 bytes are searched, in a lowered copy, so the charset is found in any
    // letter case while the text keeps its own.
    QByteArray head = bytes.left(1024).toLower();
    int at = head.indexOf("charset=");
    if (at >= 0) {
        QByteArray cs = head.mid(at + 8, 12);
        if (cs.startsWith("\"")) cs = cs.mid(1);
        if (cs.startsWith("utf-8") || cs.startsWith("utf8")) return QString::fromUtf8(bytes);
        if (cs.startsWith("windows-1251") || cs.startsWith("cp1251")) return FromCp1251(bytes);
    }
    // A missing or unrecognised charset ends up here. Plain ASCII passes the UTF-8 test too, which
    // does no harm because both encodings agree on it.
    return IsUtf8(bytes) ? QString::fromUtf8(bytes) : FromCp1251(bytes);
}

// Game text is Windows-1251 in a std::string and the window works in QString; these two functions
// are the crossing between them.
std::string ToGameText(const QString& s) { return rtl::Utf8ToCp1251(s.toStdString()); }
QString FromGameText(std::string_view s) { return QString::fromStdString(rtl::Cp1251ToUtf8(s)); }

// The object path in the file of a link or topic name: "/dir/page.htm".
// "ms-its:file.chm::/page.htm" and the like keep the part after "::".
QString ObjectPath(QString name) {
    int sep = name.indexOf(QLatin1String("::"));
    if (sep >= 0) name = name.mid(sep + 2);
    // A name such as dir\page.htm becomes /dir/page.htm, the form in which showTopic looks objects
    // up.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!name.startsWith(QLatin1Char('/'))) name.prepend(QLatin1Char('/'));
    return name;
}

// The fragment is split off before the path is built: page.htm#part gives the path /page.htm and
// the fragment part. Left in the path, it would be taken for part of the object's name and the
// lookup would fail.
QUrl TopicUrl(const QString& topic) {
    QString t = topic;
    QString fragment;
    int hash = t.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = t.mid(hash + 1);
        t = t.left(hash);
    }
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setPath(ObjectPath(t));
    if (!fragment.isEmpty()) url.setFragment(fragment);
    return url;
}

QString HtmlEscape(const QString& s) { return s.toHtmlEscaped(); }

QString OpenErrorText(const QString& fileName) {
    return QStringLiteral("Не удается открыть файл справки %1.").arg(fileName);
}

// The entities that sitemap values use.
QString DecodeEntities(QString s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&')) {
            out += s[i];
            continue;
        }
        int semi = s.indexOf(QLatin1Char(';'), i);
        // An ampersand without a semicolon within the next ten characters is ordinary text and is
        // copied as it stands.
        if (semi < 0 || semi - i > 10) {
            out += s[i];
            continue;
        }
        QString ent = s.mid(i + 1, semi - i - 1);
        QString rep;
        if (ent == QLatin1String("amp")) rep = QStringLiteral("&");
        else if (ent == QLatin1String("lt")) rep = QStringLiteral("<");
        else if (ent == QLatin1String("gt")) rep = QStringLiteral(">");
        else if (ent == QLatin1String("quot")) rep = QStringLiteral("\"");
        else if (ent == QLatin1String("nbsp")) rep = QStringLiteral(" ");
        else if (ent.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // Both numeric forms are read: #1103 in decimal and #x44F in hexadecimal give the same
            // character.
            uint code = ent.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                            ? ent.mid(2).toUInt(&ok, 16) : ent.mid(1).toUInt(&ok, 10);
            // Zero and numbers beyond 0x10FFFF are refused; rep then stays null and the text is
            // kept undecoded.
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t ch = code;
                rep = QString::fromUcs4(&ch, 1);
            }
        }
        // For an unknown entity just the ampersand is copied here; the loop goes on behind it, and
        // the rest follows as ordinary characters.
        if (rep.isNull()) {
            out += s[i];
            continue;
        }
        out += rep;
        // Scanning continues after the semicolon, so replaced text is not decoded twice: an
        // escaped ampersand followed by "lt;" stays those characters and does not turn into a
        // less-than sign.
        i = semi;
    }
    return out;
}

// The value of attribute `name` in a tag's text, or a null string.
QString Attribute(const QString& tag, const QString& name) {
    // The value is captured in group 3 for double quotes, 4 for single quotes and 5 for bare text;
    // group 2 would include the quotes.
    static const QRegularExpression re(
        QStringLiteral("([A-Za-z]+)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    for (auto it = re.globalMatch(tag); it.hasNext();) {
        auto m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) != 0) continue;
        // A group that took no part has the start -1, while an empty quoted value has a position,
        // so it is found and returned as empty.
        for (int g : {3, 4, 5})
            if (m.capturedStart(g) >= 0) return m.captured(g);
        return QString(QLatin1String(""));
    }
    return QString();
}

}  // namespace

// ---- the help file ---------------------------------------------------------

// libmspack reads the help file through these: the file itself from disk, and
// each object it extracts into memory.
struct HelpIo : mspack_system {
    QByteArray* out = nullptr;  // where the object being extracted goes
};

// One handle as libmspack sees it. Exactly one pointer is set once IoOpen succeeds: in for a disk
// file being read, out for the memory buffer being written.
struct HelpIoFile {
    std::FILE* in = nullptr;
    QByteArray* out = nullptr;
};

mspack_file* IoOpen(mspack_system* self, const char* name, int mode) {
    auto* f = new HelpIoFile;
    if (mode == MSPACK_SYS_OPEN_READ) {
        f->in = std::fopen(name, "rb");
        if (!f->in) {
            delete f;
            return nullptr;
        }
    } else if (mode == MSPACK_SYS_OPEN_WRITE) {
        // The name is ignored when writing: the data goes to the buffer that ChmFile::read has set
        // for this extraction. Outside such a call the buffer is null and the open fails.
        f->out = static_cast<HelpIo*>(self)->out;
        if (!f->out) {
            delete f;
            return nullptr;
        }
    } else {
        delete f;
        return nullptr;
    }
    // To libmspack an mspack_file is opaque, so our own struct can travel under that type and be
    // cast back in the other callbacks.
    return reinterpret_cast<mspack_file*>(f);
}

void IoClose(mspack_file* file) {
    auto* f = reinterpret_cast<HelpIoFile*>(file);
    if (f->in) std::fclose(f->in);
    delete f;
}

// The file header's two format GUIDs, at 0x18 and 0x28, differ in their first
// byte only. The free help compiler our help file is made with writes the
// first one twice; the rest of its files is sound, so the second is put right
// as the header is read.
void MendHeaderGuid(unsigned char* head, std::size_t size) {
    constexpr std::size_t kFirst = 0x18, kSecond = 0x28, kGuid = 16;
    // The read has to reach the end of the second GUID, 0x28 + 16 = 56 bytes; a shorter one or
    // another signature is left untouched.
    if (size < kSecond + kGuid || std::memcmp(head, "ITSF", 4) != 0) return;
    // Both conditions must hold, so a header whose GUIDs already differ passes unchanged.
    if (head[kFirst] == 0x10 && std::memcmp(head + kFirst, head + kSecond, kGuid) == 0) head[kSecond] = 0x11;
}

int IoRead(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<HelpIoFile*>(file);
    if (!f->in || bytes < 0) return -1;
    // The position is taken before the read moves it: only a read from offset 0 has the header at
    // the start of its buffer. The change is made in memory, and the file on disk stays as it is.
    const bool atStart = ftello(f->in) == 0;
    std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(bytes), f->in);
    // A short read at the end of the file is no error; the count goes back as it is, and 0 means
    // the end.
    if (std::ferror(f->in)) return -1;
    if (atStart) MendHeaderGuid(static_cast<unsigned char*>(buffer), got);
    return static_cast<int>(got);
}

int IoWrite(mspack_file* file, void* buffer, int bytes) {
    auto* f = reinterpret_cast<HelpIoFile*>(file);
    if (!f->out || bytes < 0) return -1;
    f->out->append(static_cast<const char*>(buffer), bytes);
    return bytes;
}

int IoSeek(mspack_file* file, off_t offset, int mode) {
    auto* f = reinterpret_cast<HelpIoFile*>(file);
    if (!f->in) return -1;
    int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return fseeko(f->in, offset, whence) == 0 ? 0 : -1;
}

off_t IoTell(mspack_file* file) {
    auto* f = reinterpret_cast<HelpIoFile*>(file);
    // Writing only appends, so for a memory buffer its size is also the position.
    return f->in ? ftello(f->in) : static_cast<off_t>(f->out->size());
}

void IoMessage(mspack_file*, const char*, ...) {}  // the viewer has its own messages
void* IoAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void IoFree(void* p) { std::free(p); }
// libmspack passes the source first, while memcpy wants the destination first.
void IoCopy(void* src, void* dest, size_t bytes) { std::memcpy(dest, src, bytes); }

// Owns the decompressor and the open header, whose entries byName_ points into; those pointers are
// valid until the header is closed. The decompressor keeps the address of io_, so the object must
// stay where it was created, and open therefore builds it on the heap.
class ChmFile {
public:
    QString defaultTopic, title, indexFile;

    // Null when the file cannot be read as a help file.
    static std::unique_ptr<ChmFile> open(const std::string& path) {
        std::error_code ec;
        // Anything but a plain file (a pipe would block the game) is not a help file.
        if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
        auto f = std::unique_ptr<ChmFile>(new ChmFile);
        int selftest = MSPACK_ERR_OK;
        // Checks that the library and this code agree on the size of off_t; if they did not, the
        // seek and tell callbacks would misread their values.
        MSPACK_SYS_SELFTEST(selftest);
        if (selftest != MSPACK_ERR_OK) return nullptr;
        f->d_ = mspack_create_chm_decompressor(&f->io_);
        if (!f->d_) return nullptr;
        f->path_ = path;  // libmspack keeps the name and opens it again for each object
        f->h_ = f->d_->open(f->d_, f->path_.c_str());
        // Returning early is fine at any stage, since the destructor copes with a missing header
        // or decompressor.
        if (!f->h_) return nullptr;
        // The entries form a linked list. When two names differ only in case, emplace keeps the
        // first.
        for (mschmd_file* o = f->h_->files; o; o = o->next) {
            if (!o->filename) continue;
            // Names match without regard to the case of ASCII letters, as the
            // help system compares them.
            f->byName_.emplace(QByteArray(o->filename).toLower(), o);
        }
        return f;
    }

    ~ChmFile() {
        if (d_) {
            // The header has to go first, because closing it needs the decompressor.
            if (h_) d_->close(d_, h_);
            mspack_destroy_chm_decompressor(d_);
        }
    }

    // The object's path as the file stores it (names match without regard
    // to case); null when there is no such object.
    QString find(const QString& objectPath) const {
        if (const mschmd_file* o = object(objectPath.toUtf8())) return QString::fromUtf8(o->filename);
        // A name in the pages' own code page.
        if (const mschmd_file* o = object(QByteArray::fromStdString(ToGameText(objectPath))))
            return DecodeText(QByteArray(o->filename));
        return QString();
    }

    std::optional<QByteArray> read(const QString& objectPath) const {
        const mschmd_file* o = object(objectPath.toUtf8());
        if (!o) o = object(QByteArray::fromStdString(ToGameText(objectPath)));
        if (!o) return std::nullopt;
        // The length is a figure from the file, so it is limited to 64 MB before memory is
        // reserved for it.
        if (o->length < 0 || o->length > 64 * 1024 * 1024) return std::nullopt;  // not a help page
        QByteArray data;
        data.reserve(static_cast<qsizetype>(o->length));
        // During extract, IoOpen picks up this pointer and IoWrite appends to data. It is reset
        // straight afterwards, because data is a local variable.
        io_.out = &data;
        int err = d_->extract(d_, const_cast<mschmd_file*>(o), "");
        io_.out = nullptr;
        // A size that differs from the announced one counts as failure, so callers do not get a
        // partly extracted object.
        if (err != MSPACK_ERR_OK || data.size() != static_cast<qsizetype>(o->length)) return std::nullopt;
        return data;
    }

    // The compiler's settings record: entries of a 16-bit code, a 16-bit
    // length and that many bytes, after a 32-bit version.
    void readSystem() {
        auto sys = read(QStringLiteral("/#SYSTEM"));
        if (!sys) return;
        const auto* b = reinterpret_cast<const unsigned char*>(sys->constData());
        qsizetype n = sys->size(), p = 4;
        while (p + 4 <= n) {
            // Both numbers are little-endian: the bytes 03 00 05 00 mean code 3 with a value of
            // five bytes, and the next entry starts 4 + 5 = 9 bytes further on.
            int code = b[p] | b[p + 1] << 8;
            qsizetype len = b[p + 2] | b[p + 3] << 8;
            // An entry that runs past the end stops the reading, and the values found before it
            // are kept.
            if (p + 4 + len > n) break;
            QByteArray value(reinterpret_cast<const char*>(b + p + 4), len);
            // The value is cut at its first zero byte, so that a terminator does not become part
            // of a name or title.
            int nul = value.indexOf('\0');
            if (nul >= 0) value.truncate(nul);
            if (code == 1) indexFile = DecodeText(value);
            else if (code == 2) defaultTopic = DecodeText(value);
            else if (code == 3) title = DecodeText(value);
            p += 4 + len;
        }
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const mschmd_file* o = h_->files; o; o = o->next) out.emplace_back(o->filename);
        return out;
    }

    // The index when the settings do not name it: the first .hhk of the file.
    QString findIndex() const {
        for (const mschmd_file* o = h_->files; o; o = o->next) {
            QString path = QString::fromUtf8(o->filename);
            if (path.endsWith(QLatin1String(".hhk"), Qt::CaseInsensitive)) return path;
        }
        return QString();
    }

private:
    ChmFile() {
        mspack_system& s = io_;
        s.open = IoOpen;
        s.close = IoClose;
        s.read = IoRead;
        s.write = IoWrite;
        s.seek = IoSeek;
        s.tell = IoTell;
        s.message = IoMessage;
        s.alloc = IoAlloc;
        s.free = IoFree;
        s.copy = IoCopy;
        s.null_ptr = nullptr;
    }

    const mschmd_file* object(const QByteArray& name) const {
        // QByteArray::toLower changes ASCII letters only, and the keys were lowered the same way,
        // so letters outside ASCII have to match byte for byte.
        auto it = byName_.find(name.toLower());
        return it == byName_.end() ? nullptr : it->second;
    }

    // Mutable because the const method read sets the output buffer for the length of one
    // extraction; for the same reason two reads must not overlap.
    mutable HelpIo io_;
    std::string path_;
    mschm_decompressor* d_ = nullptr;
    mschmd_header* h_ = nullptr;
    std::map<QByteArray, mschmd_file*> byName_;
};

// Filled once by loadIndex. The flag loaded says that the attempt was made and present that the
// index data could be read; a help file without an index leaves loaded true and the other two
// false.
struct HelpIndex {
    struct Entry {
        // Stored in a one-byte code page, so selectByPrefix can compare by length in bytes without
        // splitting a character.
        std::string keyword;  // game text
        QString local;        // topic
    };
    bool loaded = false;
    bool present = false;
    bool damaged = false;  // named or found, but its bytes cannot be read
    std::vector<Entry> entries;
};

// ---- the window ------------------------------------------------------------

class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}
    const ChmFile* chm = nullptr;

    QVariant loadResource(int type, const QUrl& name) override {
        if (!chm) return QVariant();
        // Images and style sheets are usually named relative to the page, so they are resolved
        // against the one being shown.
        QUrl url = name.isRelative() ? source().resolved(name) : name;
        // Another scheme yields nothing, and the base class, which could read local files, is not
        // asked.
        if (url.scheme() != QLatin1String(kScheme)) return QVariant();
        auto data = chm->read(ObjectPath(url.path()));
        if (!data) return QVariant();
        // Pages and style sheets are decoded here, where the code page is worked out; images and
        // the like must stay raw bytes.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return DecodeText(*data);
        return *data;
    }
};

class HelpWindow : public QWidget {
public:
    HelpWindow() : QWidget(nullptr, Qt::Window) {
        resize(780, 560);
        auto* split = new QSplitter(this);
        indexPane = new QWidget(split);
        auto* v = new QVBoxLayout(indexPane);
        v->setContentsMargins(4, 4, 4, 4);
        edit = new QLineEdit(indexPane);
        edit->setPlaceholderText(QStringLiteral("Введите слово"));
        list = new QListWidget(indexPane);
        showButton = new QPushButton(QStringLiteral("Показать"), indexPane);
        v->addWidget(edit);
        v->addWidget(list, 1);
        v->addWidget(showButton);
        browser = new HelpBrowser(split);
        // With link opening switched off a click just emits anchorClicked, and followLink decides
        // what happens; otherwise the browser would load the target by itself.
        browser->setOpenLinks(false);
        split->addWidget(indexPane);
        split->addWidget(browser);
        split->setStretchFactor(1, 1);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(split);
        // Stays hidden until DisplayIndex has an index to show, so a plain topic appears without
        // the pane.
        indexPane->hide();

        QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                         [this](const QUrl& u) { followLink(u); });
        // textEdited reports typing but not setText, so filling in the field from DisplayIndex
        // does not start a search of its own.
        QObject::connect(edit, &QLineEdit::textEdited, list,
                         [this](const QString& t) { selectByPrefix(ToGameText(t)); });
        QObject::connect(edit, &QLineEdit::returnPressed, list, [this] { showSelected(); });
        QObject::connect(showButton, &QPushButton::clicked, list, [this] { showSelected(); });
        QObject::connect(list, &QListWidget::itemActivated, list, [this](QListWidgetItem*) { showSelected(); });
    }

    void attach(const ChmFile* file) {
        browser->chm = file;
        // A file without a title leaves the caption that the window already has.
        if (!file->title.isEmpty()) setWindowTitle(file->title);
    }

    void present() {
        show();
        raise();
        activateWindow();
    }

    void showMessage(const QString& text) {
        // CurrentTopic then reports nothing while a message stands in place of a page.
        topic.clear();
        browser->setSource(QUrl());
        // The text may contain a topic or file name, so it is escaped to keep its characters from
        // being read as HTML.
        browser->setHtml(QStringLiteral("<p style=\"margin:16px\">%1</p>").arg(HtmlEscape(text)));
        present();
    }

    bool showTopic(const QString& name) {
        if (!browser->chm) return false;
        QUrl url = TopicUrl(name);
        QString stored = browser->chm->find(url.path());
        // A stored name that ends in a slash is a directory entry and holds no page.
        if (stored.isNull() || stored.endsWith(QLatin1Char('/'))) {
            showMessage(QStringLiteral("В файле справки нет раздела «%1».").arg(name));
            return false;
        }
        // A trial extraction: loadResource reads the page again, but could only return nothing for
        // a damaged one, and the reader would see no message.
        if (!browser->chm->read(stored)) {
            showMessage(OpenErrorText(fileName));
            return false;
        }
        // From here on the file's own spelling is used, so topic and the browser's source look the
        // same whatever letter case the link had.
        url.setPath(stored);
        browser->setSource(url, QTextDocument::HtmlResource);
        topic = url.path();
        present();
        return true;
    }

    void followLink(const QUrl& link) {
        QUrl url = link;
        // For ms-its:file.chm::/a.htm#b, ObjectPath leaves /a.htm#b, mid drops the slash and
        // TopicUrl adds it again while splitting off the fragment. The file name before the colons
        // is dropped, so the link is looked up in the current help file.
        if (link.toString().contains(QLatin1String("::")))
            url = TopicUrl(ObjectPath(link.toString()).mid(1));
        else if (link.isRelative())
            url = browser->source().resolved(link);
        if (url.scheme() == QLatin1String(kScheme)) {
            // A jump within the page on screen only scrolls, which spares loading it again.
            if (url.path() == browser->source().path() && url.hasFragment()) {
                browser->scrollToAnchor(url.fragment());
                return;
            }
            // The address is turned back into a topic name, /a.htm with fragment b becoming
            // a.htm#b, so that links pass the same checks as other requests.
            QString name = url.path().mid(1);
            if (url.hasFragment()) name += QLatin1Char('#') + url.fragment();
            showTopic(name);
        } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            // Web links go to the desktop's browser; a link with any other scheme has no effect.
            QDesktopServices::openUrl(url);
        }
    }

    // Selects the first keyword that starts with the text; -1 when none does.
    int selectByPrefix(const std::string& text) {
        std::string want = rtl::AnsiUpperCase(text);
        int found = -1;
        // Empty text would be a prefix of the first keyword, so it is left out and the selection
        // is cleared.
        if (!want.empty()) {
            for (size_t i = 0; i < entries->size(); ++i) {
                const std::string& k = (*entries)[i].keyword;
                if (k.size() >= want.size() && rtl::AnsiUpperCase(k.substr(0, want.size())) == want) {
                    found = static_cast<int>(i);
                    break;
                }
            }
        }
        // A row of -1 deselects, so after a search without a match showSelected does not open the
        // previous choice.
        list->setCurrentRow(found);
        if (found >= 0) list->scrollToItem(list->item(found));
        return found;
    }

    bool showSelected() {
        int row = list->currentRow();
        if (row < 0 || row >= static_cast<int>(entries->size())) return false;
        return showTopic((*entries)[static_cast<size_t>(row)].local);
    }

    // Rows are added in the order of the entries, so a row number is also the index into them. The
    // list holds converted copies, which is why it has to be filled again once loadIndex has added
    // entries.
    void fillIndex(const std::vector<HelpIndex::Entry>* e) {
        entries = e;
        list->clear();
        for (const auto& entry : *e) list->addItem(FromGameText(entry.keyword));
    }

    QWidget* indexPane = nullptr;
    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;
    QPushButton* showButton = nullptr;
    HelpBrowser* browser = nullptr;
    // The stored path of the page on screen, with its leading slash and without a fragment.
    QString topic;
    QString fileName;  // for the message of a damaged file
    // Has to be set by fillIndex before the index controls are used; window() does so right after
    // creating the window.
    const std::vector<HelpIndex::Entry>* entries = nullptr;
};

// A reader without a window: when the file cannot be opened chm_ stays null, and the methods below
// answer with empty results.
THelpFile::THelpFile(const std::string& path) : chm_(ChmFile::open(path)) {}
THelpFile::~THelpFile() = default;
bool THelpFile::IsOpen() const { return chm_ != nullptr; }

std::vector<std::string> THelpFile::Objects() const {
    return chm_ ? chm_->names() : std::vector<std::string>();
}

std::optional<std::string> THelpFile::Read(std::string_view name) const {
    if (!chm_) return std::nullopt;
    // The name is read as UTF-8 and not normalised, so it needs its leading slash as listed by
    // Objects; letter case does not matter for ASCII.
    auto data = chm_->read(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!data) return std::nullopt;
    return data->toStdString();
}

// ---- the help system -------------------------------------------------------

THookHelpSystem::THookHelpSystem(std::string_view helpFile)
    : fileName_(helpFile), index_(std::make_unique<HelpIndex>()) {
    std::error_code ec;
    std::filesystem::path p = rtl::ResolveName(helpFile);
    // Made absolute at once, because the file is opened again by name for each object, and a later
    // change of the working directory would break a relative path.
    path_ = std::filesystem::absolute(p, ec).string();
    if (ec) path_ = p.string();
}

THookHelpSystem::~THookHelpSystem() = default;

HelpWindow& THookHelpSystem::window() {
    if (!window_) {
        window_ = std::make_unique<HelpWindow>();
        window_->setWindowTitle(QStringLiteral("Справка"));
        window_->fileName = FromGameText(fileName_);
        window_->fillIndex(&index_->entries);
        // IndexKeywords may have opened the file before there was a window, so it is attached here
        // as well as in loadFile.
        if (chm_) window_->attach(chm_.get());
    }
    return *window_;
}

// Shows nothing on failure and leaves chm_ null, so the next request tries again, for instance
// after the file has been put in place.
bool THookHelpSystem::loadFile() {
    if (chm_) return true;
    chm_ = ChmFile::open(path_);
    if (!chm_) return false;
    chm_->readSystem();
    if (window_) window_->attach(chm_.get());
    return true;
}

bool THookHelpSystem::openFile() {
    if (loadFile()) return true;
    window().showMessage(OpenErrorText(FromGameText(fileName_)));
    return false;
}

void THookHelpSystem::loadIndex() {
    if (index_->loaded || !chm_) return;
    // Set before the attempt, so an absent or damaged index is not searched for again on later
    // calls.
    index_->loaded = true;
    QString name = chm_->indexFile.isEmpty() ? chm_->findIndex() : ObjectPath(chm_->indexFile);
    auto data = name.isEmpty() ? std::nullopt : chm_->read(name);
    if (!data) {
        // A named object that exists but could not be read is damaged; a name with no object
        // behind it counts as no index at all. DisplayIndex picks its message by this.
        index_->damaged = !name.isEmpty() && !chm_->find(name).isNull();
        return;
    }
    index_->present = true;
    // Sitemap entries: <OBJECT type="text/sitemap"> with <param name=.. value=..>.
    // The first Name is the keyword, the first Local its topic.
    QString text = DecodeText(*data);
    // The lazy group ends at the first closing tag, so neighbouring objects stay apart, and the
    // dot has to match line breaks because an object may span several lines.
    static const QRegularExpression objectRe(
        QStringLiteral("<object\\b[^>]*>(.*?)</object>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression paramRe(QStringLiteral("<param\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = objectRe.globalMatch(text); it.hasNext();) {
        auto obj = it.next();
        QString keyword, local;
        bool haveName = false, haveLocal = false;
        for (auto pit = paramRe.globalMatch(obj.captured(1)); pit.hasNext();) {
            QString attrs = pit.next().captured(1);
            QString pname = Attribute(attrs, QStringLiteral("name"));
            QString value = DecodeEntities(Attribute(attrs, QStringLiteral("value")));
            if (!haveName && pname.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
                keyword = value;
                haveName = true;
            } else if (!haveLocal && pname.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0) {
                local = value;
                haveLocal = true;
            }
        }
        // An entry needs a keyword but no Local. Its topic is then empty, the path becomes a
        // single slash, and showTopic answers that there is no such topic.
        if (haveName && !keyword.isEmpty()) index_->entries.push_back({ToGameText(keyword), local});
    }
    // A window built earlier still shows the list as it was before parsing.
    if (window_) window_->fillIndex(&index_->entries);
}

bool THookHelpSystem::ShowTopic(std::string_view topic) {
    if (!openFile()) return false;
    QString name = FromGameText(topic);
    // An empty topic asks for the start page named in the file's settings.
    if (name.isEmpty()) {
        name = chm_->defaultTopic;
        if (name.isEmpty()) {
            window().showMessage(QStringLiteral("В файле справки нет начальной страницы."));
            return false;
        }
    }
    return window().showTopic(name);
}

bool THookHelpSystem::DisplayIndex(std::string_view keyword) {
    if (!openFile()) return false;
    loadIndex();
    HelpWindow& w = window();
    if (!index_->present) {
        w.indexPane->hide();
        w.showMessage(index_->damaged ? OpenErrorText(FromGameText(fileName_))
                                      : QStringLiteral("В файле справки нет предметного указателя."));
        return false;
    }
    w.indexPane->show();
    w.edit->setText(FromGameText(keyword));
    // The result is not used: true from DisplayIndex means that the index is on screen, not that
    // the keyword was found.
    w.selectByPrefix(std::string(keyword));
    w.present();
    w.edit->setFocus();
    return true;
}

bool THookHelpSystem::LookUp(std::string_view word) {
    if (!DisplayIndex(word)) return false;
    // When no keyword starts with the word, nothing is selected and this gives false, while the
    // index stays open for the reader to choose from.
    return window().showSelected();
}

std::vector<std::string> THookHelpSystem::IndexKeywords() {
    std::vector<std::string> out;
    // Uses loadFile rather than openFile, so a missing file gives an empty list and no window
    // appears.
    if (!loadFile()) return out;
    loadIndex();
    for (const auto& e : index_->entries) out.push_back(e.keyword);
    return out;
}

void THookHelpSystem::CloseAll() {
    // Closing merely hides the window; its page and its index stay for the next request.
    if (window_) window_->close();
}

// Null until a request has needed the window; the help system remains its owner.
QWidget* THookHelpSystem::Window() const { return window_.get(); }

std::string THookHelpSystem::CurrentTopic() const {
    // Unlike the keywords, this is UTF-8 and not game text.
    return window_ ? window_->topic.toStdString() : std::string();
}

std::string THookHelpSystem::SelectedKeyword() const {
    if (!window_ || !window_->entries) return {};
    int row = window_->list->currentRow();
    // The row is -1 when nothing is selected, which gives an empty keyword.
    if (row < 0 || row >= static_cast<int>(window_->entries->size())) return {};
    return (*window_->entries)[static_cast<size_t>(row)].keyword;
}

}  // namespace help
