/*
 * Checks the settings-file text layer. ini::readValue and ini::writeValue are run against tables
 * of exact texts, ini::decode and ini::encode must give byte-exact round trips, and
 * ini::looksLikeUnmarkedUtf16 is tried on marked and unmarked UTF-16. A seeded fuzz test then
 * builds random files with RandomIni and applies 25 random writes or removals to each, going
 * through decode, writeValue and encode. After every edit, onlyOwnLinesChanged checks that only
 * the edited key's line moved, or that a header plus key was added, and every key written so far
 * must read back as the generator predicted.
 */
#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include <map>
#include <random>

#include "settings/IniEncoding.h"
#include "settings/IniFile.h"
#include "system/CodePage.h"

using namespace nerith;

namespace {

// The section used by the fixed cases; the doubled backslash in the source is one backslash in the
// name.
const QString kSection = QStringLiteral("Software\\Nerith");

// Turns QString into std::string so a failed EXPECT_EQ prints readable text.
std::string show(const QString &s) {
    return s.toStdString();
}

// Keeps only the text; encode below works the encoding out again from that text.
QString decode(const QByteArray &bytes) {
    return ini::decode(bytes).text;
}

// Text without a byte-order mark is written in the platform's own encoding.
QByteArray encode(const QString &text) {
    // A leading U+FEFF picks UTF-8, so text decoded from a marked file is written back with its
    // mark and in UTF-8 (checked at the byte-order-mark round trip).
    return ini::encode(text, text.startsWith(QChar(ini::kByteOrderMark)) ? ini::Encoding::Utf8
                                                                         : ini::Encoding::Native);
}

// One row of the write table. A nullopt value means the key is removed, and after holds the whole
// expected text.
struct WriteCase {
    const char *name;
    QString before;
    QString section, key;
    std::optional<QString> value;
    QString after;
};

TEST(IniFile, WriteRules) {
    const QString S = QStringLiteral("S");
    // The rows pin down these rules. Names match regardless of case, including Unicode letters. An
    // existing key keeps its spelling and the blanks before '='. The value is stored verbatim
    // after '=', so " 512" keeps its blank. A CR or LF inside a value becomes a blank, so
    // "x\r\ny=1" turns into "x  y=1". A removal that finds nothing leaves even LF-only endings
    // untouched.
    const WriteCase cases[] = {
        {"empty file gets the section and the key", "", kSection, "maximiseFormX", " 512",
         "[Software\\Nerith]\r\nmaximiseFormX= 512\r\n"},
        {"key of another case is replaced, keeping its spelling",
         "[Software\\Nerith]\r\nprefsFontColour=1\r\n", kSection, "PrefsFontColour", "2",
         "[Software\\Nerith]\r\nprefsFontColour=2\r\n"},
        {"section of another case", "[SOFTWARE\\nerith]\r\na=1\r\n", kSection, "a", "2",
         "[SOFTWARE\\nerith]\r\na=2\r\n"},
        {"Unicode case folding", "[S]\r\nÄpfel=1\r\n", S, "äPFEL", "2", "[S]\r\nÄpfel=2\r\n"},
        {"new key after the section's last key, before blank lines and the next section",
         "[S]\r\na=1\r\n; note\r\n\r\n[T]\r\nb=2\r\n", S, "c", "3",
         "[S]\r\na=1\r\nc=3\r\n; note\r\n\r\n[T]\r\nb=2\r\n"},
        {"new key in a section without keys goes under its header", "[S]\r\n;a=1\r\n", S, "a", "2",
         "[S]\r\na=2\r\n;a=1\r\n"},
        {"missing section appended after a last line without terminator", "[T]\nb=2", S, "a", "1",
         "[T]\r\nb=2\r\n[S]\r\na=1\r\n"},
        {"empty value", "[S]\r\na=1\r\n", S, "a", "", "[S]\r\na=\r\n"},
        {"blanks around the key are kept", "[S]\r\n  key\t =  old\r\n", S, "key", "new",
         "[S]\r\n  key\t =new\r\n"},
        {"first of duplicated keys is replaced", "[S]\r\na=1\r\nA=2\r\n", S, "a", "3",
         "[S]\r\na=3\r\nA=2\r\n"},
        {"duplicated sections: a key anywhere in them is found",
         "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n", S, "b", "3", "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=3\r\n"},
        {"duplicated sections: a new key joins the first", "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n", S,
         "c", "3", "[S]\r\na=1\r\nc=3\r\n[T]\r\n[s]\r\nb=2\r\n"},
        {"a key before any section is in no section", "a=1\r\n[S]\r\n", S, "a", "2",
         "a=1\r\n[S]\r\na=2\r\n"},
        {"CR, LF and CRLF are read and written as CRLF", "[S]\ra=1\nb=2\r\nc=3", S, "b", "4",
         "[S]\r\na=1\r\nb=4\r\nc=3\r\n"},
        {"a byte-order mark stays in front", QStringLiteral(u"\uFEFF[S]\r\na=1\r\n"), S, "a", "2",
         QStringLiteral(u"\uFEFF[S]\r\na=2\r\n")},
        {"a line break in a value cannot open a line", "[S]\r\n", S, "a", "x\r\ny=1",
         "[S]\r\na=x  y=1\r\n"},
        {"removing a key deletes its line", "[S]\r\na=1\r\nunhide=true\r\nb=2\r\n", S, "unhide",
         std::nullopt, "[S]\r\na=1\r\nb=2\r\n"},
        {"removing the first of duplicates", "[S]\r\nunhide=1\r\nunhide=2\r\n", S, "UNHIDE",
         std::nullopt, "[S]\r\nunhide=2\r\n"},
        {"removing an absent key changes nothing, byte for byte", "[S]\na=1\n\n", S, "unhide",
         std::nullopt, "[S]\na=1\n\n"},
        {"removing from a missing section changes nothing", "[T]\na=1", S, "a", std::nullopt,
         "[T]\na=1"},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString after = ini::writeValue(c.before, c.section, c.key, c.value);
        // Compared as std::string so a mismatch shows both texts in full.
        EXPECT_EQ(show(after), show(c.after));
    }
}

// An expected value of "" covers both a missing key and an empty one.
struct ReadCase {
    const char *name;
    QString text;
    QString section, key;
    QString value;
};

TEST(IniFile, ReadRules) {
    const QString S = QStringLiteral("S");
    const QString x600 = QString(600, u'x');
    // 498 'a' characters, then U+1F600 as two UTF-16 units at indexes 498 and 499. A plain cut to
    // 499 units would keep a lone high surrogate, so the expected value stops at 498.
    const QString pairAtCut = QString(498, u'a') + QStringLiteral(u"\U0001F600") + "b";
    // Reading trims spaces and tabs around the key and the value, and removes at most one matching
    // pair of quotes. It splits at the first '=', takes the first of duplicated keys, treats ';'
    // lines as comments, and cuts values to 499 characters.
    const ReadCase cases[] = {
        {"leading blank of a stored position", "[Software\\Nerith]\r\nmaximiseFormX= 512\r\n",
         kSection, "maximiseFormX", "512"},
        {"key and section in another case", "[software\\NERITH]\r\nprefsFontColour=7\r\n", kSection,
         "PrefsFontColour", "7"},
        {"blanks around the key and the value", "[S]\r\n \tkey \t=\t v w \t\r\n", S, "key", "v w"},
        {"double quotes", "[S]\r\na= \"x y\" \r\n", S, "a", "x y"},
        {"single quotes", "[S]\r\na='x'\r\n", S, "a", "x"},
        {"quotes that do not match stay", "[S]\r\na=\"x'\r\n", S, "a", "\"x'"},
        {"a lone quote stays", "[S]\r\na=\"\r\n", S, "a", "\""},
        {"only one pair is removed", "[S]\r\na=\"\" x \"\"\r\n", S, "a", "\" x \""},
        {"value holding =", "[S]\r\na=b=c\r\n", S, "a", "b=c"},
        {"first of duplicated keys", "[S]\r\na=1\r\nA=2\r\n", S, "a", "1"},
        {"CR-only lines", "[S]\ra=1\rb=2", S, "b", "2"},
        {"LF-only lines", "[S]\na=1\nb=2\n", S, "b", "2"},
        {"byte-order mark before the section", QStringLiteral(u"\uFEFF[S]\r\na=1\r\n"), S, "a",
         "1"},
        {"header with blanks", "  [ S ]  \r\na=1\r\n", S, "a", "1"},
        {"key in another section", "[T]\r\na=1\r\n[S]\r\n", S, "a", ""},
        {"comment is not a key", "[S]\r\n;a=1\r\n", S, "a", ""},
        {"missing key", "[S]\r\na=1\r\n", S, "b", ""},
        {"missing section", "[T]\r\na=1\r\n", S, "a", ""},
        {"empty text", "", S, "a", ""},
        {"600 characters come back as 499", "[S]\r\na=" + x600 + "\r\n", S, "a", x600.left(499)},
        {"a surrogate pair is not split by the cut", "[S]\r\na=" + pairAtCut + "\r\n", S, "a",
         pairAtCut.left(498)},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(ini::readValue(c.text, c.section, c.key)), show(c.value));
    }
}

TEST(IniFile, DecodesUtf8AndKeepsInvalidBytes) {
    // Without a byte-order mark, decode uses the native encoding. The UTF-8 expectations below
    // only hold where that native encoding is UTF-8.
    if (codepage::systemHasAnsiCodePage())
        GTEST_SKIP() << "files without a byte-order mark are in the ANSI code page here, not UTF-8";
    EXPECT_EQ(decode("a=\xC3\xA9\xF0\x9F\x98\x80"), QStringLiteral(u"a=é\U0001F600"));
    // A byte-order mark survives the round trip and does not join the first line's name.
    const QByteArray withBom = "\xEF\xBB\xBF[S]\r\na=1\r\n";
    // The mark must be stripped from the header's text; otherwise "[S]" would not be recognised
    // and the lookup would find nothing.
    EXPECT_EQ(ini::readValue(decode(withBom), "S", "a"), "1");
    // The decoded text starts with U+FEFF, so encode picks UTF-8 and the mark's three bytes come
    // back unchanged.
    EXPECT_EQ(encode(decode(withBom)), withBom);

    // Stray continuation bytes, overlong forms, encoded surrogates, code points past U+10FFFF,
    // truncated sequences, and Latin-1 text written by another tool.
    const QByteArray junk = "\x80\xBF\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80\xF0\x9F\x98"
                            "caf\xE9\xFF\xFE";
    const QString decoded = decode(junk);
    // Each invalid byte must be kept in the text in a form that encode turns back into exactly
    // that byte.
    EXPECT_EQ(encode(decoded), junk);
    const QByteArray file = "[S]\r\njunk=" + junk + "\r\na=1\r\n";
    const QString edited = ini::writeValue(decode(file), "S", "a", QStringLiteral("é"));
    // Editing another key leaves the invalid bytes untouched, and the new value é is written as
    // UTF-8 because the native encoding is UTF-8 on this path.
    EXPECT_EQ(encode(edited), "[S]\r\njunk=" + junk + "\r\na=\xC3\xA9\r\n");
}

// UTF-16 that lost its byte-order mark is told from the 8-bit encodings by its NUL bytes in
// every other place; a stray NUL in 8-bit text, or UTF-16 with its mark, is no such file.
TEST(IniFile, UnmarkedUtf16IsToldByItsNulBytes) {
    // Every character here is below 0x80, so each UTF-16 unit has one zero byte, high or low
    // depending on byte order.
    const QString ascii = QStringLiteral("[Software\\Nerith]\r\nopacity=90\r\n");
    // The CJK units carry no zero byte. Only the ASCII header, key and line breaks supply any, yet
    // the text must still count as UTF-16.
    const QString cjk = QStringLiteral(u"[S]\r\nprefsFont=日本語のフォント名\r\n");
    // QStringEncoder with its default flags writes no byte-order mark, which gives the unmarked
    // form under test.
    const auto utf16 = [](QStringConverter::Encoding e, const QString &t) {
        return QByteArray(QStringEncoder(e).encode(t));
    };
    // An odd trailing byte must not hide UTF-16. A marked file, a single NUL in 8-bit text, and
    // empty input must all answer false.
    const struct {
        const char *name;
        QByteArray bytes;
        bool utf16;
    } cases[] = {
        {"UTF-16LE", utf16(QStringConverter::Utf16LE, ascii), true},
        {"UTF-16BE", utf16(QStringConverter::Utf16BE, ascii), true},
        {"UTF-16LE, mostly CJK", utf16(QStringConverter::Utf16LE, cjk), true},
        {"UTF-16LE, odd length", utf16(QStringConverter::Utf16LE, ascii) + "x", true},
        {"UTF-16LE with its mark", "\xFF\xFE" + utf16(QStringConverter::Utf16LE, ascii), false},
        {"UTF-16BE with its mark", "\xFE\xFF" + utf16(QStringConverter::Utf16BE, ascii), false},
        {"UTF-8", ascii.toUtf8(), false},
        {"a stray NUL", QByteArray("[S]\r\na=1\0\r\n", 11), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini::looksLikeUnmarkedUtf16(c.bytes), c.utf16) << c.name;
}

TEST(IniFile, BinaryGarbageAndHugeValuesAreHandled) {
    // A fixed seed makes the 64 KiB of random bytes the same on every run, so any failure repeats.
    std::mt19937 rng(7);
    QByteArray garbage(64 * 1024, '\0');
    for (char &b : garbage)
        b = char(rng());
    const QString text = decode(garbage);
    // Even arbitrary bytes must survive decode and encode unchanged.
    EXPECT_EQ(encode(text), garbage);
    const QString written = ini::writeValue(text, kSection, "gaugeSize", "25");
    // A key written into garbage must read back as written.
    EXPECT_EQ(ini::readValue(written, kSection, "gaugeSize"), "25");
    EXPECT_TRUE(ini::readValue(text, kSection, "missing").isEmpty());

    const QString huge(10000, u'v');
    // Writing into empty text creates the section header as well.
    const QString withHuge = ini::writeValue({}, kSection, "dblClickCommand", huge);
    // A 10000-character value reads back cut to its first 499 characters.
    EXPECT_EQ(ini::readValue(withHuge, kSection, "dblClickCommand"), huge.left(499));
    // Removing the only key leaves the section header behind, not an empty text.
    EXPECT_EQ(ini::writeValue(withHuge, kSection, "dblClickCommand", std::nullopt),
              "[Software\\Nerith]\r\n");
}

// Random files and random edits: after each edit every key written reads back as written, and
// every other line is as it was.
class RandomIni {
public:
    // Each generator owns its own mt19937, so a given seed always yields the same file and the
    // same sequence of edits.
    explicit RandomIni(unsigned seed)
        : rng_(seed) {}

    // Uniform in 0 to n-1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // True for roughly percent in 100 calls; chance(30) is true when pick(100) lands in 0 to 29.
    bool chance(int percent) { return pick(100) < percent; }

    QString section() { return anyCase(kSections[pick(kSections.size())]); }
    QString key() { return anyCase(kKeys[pick(kKeys.size())]); }

    // A value to write, and what reading it back must give: the core without the blanks and
    // the pair of quotes around it, cut to 499 characters.
    std::pair<QString, QString> value() {
        // The characters allowed at the two ends of the core are neither blanks nor quotes. This
        // keeps the reader's trimming and quote removal from eating into the core. Blanks, '=',
        // quotes, brackets and ';' can appear only inside it.
        static const QString solid = QStringLiteral(u"abcXYZ019äöß€.,-");
        static const QString inner = solid + QStringLiteral(u" \t=\"'[];");
        // About one value in twenty is 450 to 599 characters long, to cross the 499 cut. The rest
        // are 0 to 11 characters, and 0 gives an empty core.
        const int length = chance(5) ? 450 + pick(150) : pick(12);
        QString core;
        for (int i = 0; i < length; ++i) {
            const bool edge = i == 0 || i == length - 1;
            const QString &alphabet = edge ? solid : inner;
            core += alphabet[pick(alphabet.size())];
        }
        QString written = core;
        // Both quotes are the same character, and the core's ends are never quotes, so exactly one
        // pair surrounds it.
        if (chance(30)) {
            const QChar quote = chance(50) ? u'"' : u'\'';
            written = quote + written + quote;
        }
        // Blanks go outside any quotes. Reading strips them, then the quotes, then cuts to 499.
        // The alphabets hold no surrogates, so core.left(499) matches that cut.
        written = blanks() + written + blanks();
        return {written, core.left(499)};
    }

    QByteArray file() {
        // One file in five starts with a UTF-8 mark. Each of the up to 19 lines is a header one
        // time in five, a key two times in five, junk one time in five, and blank otherwise.
        QByteArray out = chance(20) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        const int count = pick(20);
        for (int i = 0; i < count; ++i) {
            switch (pick(5)) {
            case 0:
                // Blanks around and inside the brackets, as in the "header with blanks" read case.
                out += (blanks() + '[' + blanks() + section() + blanks() + ']').toUtf8();
                break;
            case 1:
            case 2:
                // The value read back for these starting keys is not recorded. Only keys set by
                // the edits are checked later.
                out += (blanks() + key() + blanks() + '=' + value().first).toUtf8();
                break;
            case 3:
                out += junk();
                break;
            default:
                break; // blank line
            }
            // Each line break is chosen from CRLF, LF or CR, and the last line goes without one
            // about three times in ten.
            if (i + 1 < count || chance(70))
                out += kEndings[pick(3)];
        }
        return out;
    }

private:
    QString anyCase(const QString &name) {
        QString out;
        for (const QChar c : name)
            out += chance(30) ? (c.isUpper() ? c.toLower() : c.toUpper()) : c;
        return out;
    }
    QString blanks() {
        QString out;
        // Two times in five, one to three characters, each a space with 70 percent odds and
        // otherwise a tab.
        for (int n = chance(40) ? pick(3) + 1 : 0; n > 0; --n)
            out += chance(70) ? u' ' : u'\t';
        return out;
    }
    // Lines that are neither headers nor keys, including bytes that are not UTF-8.
    QByteArray junk() {
        switch (pick(4)) {
        // Two of the fixed lines hold '=' or '[' but are still no key and no header: one starts
        // with ';' and one lacks its ']'.
        case 0:
            return "; comment=with separator";
        case 1:
            return "[unterminated header";
        case 2:
            return "no separator here";
        default: {
            QByteArray bytes;
            for (int n = pick(12) + 1; n > 0; --n) {
                char b;
                do {
                    b = char(pick(256));
                } while (b == '\r' || b == '\n' || b == '=' || b == '[');
                bytes += b;
            }
            return bytes;
        }
        }
    }

    inline static const QStringList kSections = {"Software\\Nerith", "Other", "Größe"};
    inline static const QStringList kKeys = {"startup", "gaugeFunctions",  "maximiseFormX",
                                             "unhide",  "prefsFontColour", "ÄpfelWert"};
    // Indexed with pick(3).
    inline static const char *const kEndings[] = {"\r\n", "\n", "\r"};
    std::mt19937 rng_;
};

// The lines of a file's bytes, without their terminators and without a byte-order mark.
QList<QByteArray> linesOf(QByteArray bytes) {
    // The mark is dropped so both files' first lines compare as text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // An LF right after a CR belongs to the same terminator. For "a\n\n" the lines are "a" and
        // "", and a final terminator adds no empty line after them.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line with no terminator still counts.
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

// A line's text, read the way its file is: UTF-8 after a byte-order mark, else natively.
QString lineText(const QByteArray &line, bool utf8) {
    // Putting a mark in front makes decode read the bytes as UTF-8; mid(1) then drops the U+FEFF
    // again.
    return utf8 ? decode("\xEF\xBB\xBF" + line).mid(1) : decode(line);
}

bool isKeyLine(const QByteArray &line, const QString &key, bool utf8) {
    const qsizetype eq = line.indexOf('=');
    // The text before the first '=' is trimmed and compared ignoring case. A ';' comment never
    // matches, because the ';' stays in its name.
    return eq >= 0 &&
           lineText(line.left(eq), utf8).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

bool isHeader(const QByteArray &line, const QString &section, bool utf8) {
    // Exact comparison with no blanks, so an added header must be spelled exactly as the section
    // passed to writeValue.
    return lineText(line, utf8) == '[' + section + ']';
}

// The edit may change, add or delete only the lines of its own key (and add its header).
::testing::AssertionResult onlyOwnLinesChanged(const QByteArray &before, const QByteArray &after,
                                               const QString &section, const QString &key) {
    const QList<QByteArray> a = linesOf(before);
    const QList<QByteArray> b = linesOf(after);
    qsizetype prefix = 0;
    // Common leading and trailing lines are stripped from both sides, and what remains is the
    // edit. Bounding suffix by size minus prefix keeps the two from overlapping. For [h,x,y]
    // against [h,z,y], prefix is 1, suffix is 1, removed is [x] and added is [z].
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const QList<QByteArray> removed = a.mid(prefix, a.size() - prefix - suffix);
    const QList<QByteArray> added = b.mid(prefix, b.size() - prefix - suffix);
    // The mark stays in front across edits, so the new bytes decide how the lines are decoded.
    const bool utf8 = after.startsWith("\xEF\xBB\xBF");
    bool ok = false;
    // Two shapes are allowed. The first is at most one line removed and one added, each a line of
    // this key, which covers a change, an insertion or a deletion. The second is a header followed
    // by its key appended, for a missing section.
    if (removed.size() <= 1 && added.size() <= 1)
        ok = (removed.isEmpty() || isKeyLine(removed[0], key, utf8)) &&
             (added.isEmpty() || isKeyLine(added[0], key, utf8));
    else if (removed.isEmpty() && added.size() == 2)
        ok = isHeader(added[0], section, utf8) && isKeyLine(added[1], key, utf8);
    if (ok)
        return ::testing::AssertionSuccess();
    // The message gives the position of the first difference and the differing lines, to locate
    // the edit that broke a file.
    auto msg = ::testing::AssertionFailure() << "at line " << prefix << " removed:";
    for (const QByteArray &l : removed)
        msg << " [" << l.toStdString() << "]";
    msg << " added:";
    for (const QByteArray &l : added)
        msg << " [" << l.toStdString() << "]";
    return msg;
}

TEST(IniFile, RandomEditsKeepEveryOtherLine) {
    // Without the names and values in the ANSI code page, native encoding could not keep the
    // non-ASCII text the edits write.
    if (!codepage::ansiCanHold(QStringLiteral(u"Größe ÄpfelWert äöß€")))
        GTEST_SKIP() << "the ANSI code page cannot hold the names and values the edits write";
    // Four hundred fixed seeds. The trace names the seed, so any failing file can be rebuilt.
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomIni gen(seed);
        QByteArray bytes = gen.file();
        // The untouched file must round-trip first, so every later byte difference comes from
        // writeValue alone.
        ASSERT_EQ(encode(decode(bytes)), bytes);
        // Keyed by case-folded names, so "UNHIDE" and "unhide" share one entry, just as the
        // lookups treat them.
        std::map<std::pair<QString, QString>, QString> expected; // case-folded section, key
        for (int edit = 0; edit < 25; ++edit) {
            const QString section = gen.section();
            const QString key = gen.key();
            const auto id = std::pair(section.toCaseFolded(), key.toCaseFolded());
            std::optional<QString> value;
            // Four edits in five write a value; the rest remove the key.
            if (gen.chance(80)) {
                auto [written, readBack] = gen.value();
                value = written;
                expected[id] = readBack;
            } else {
                expected.erase(id);
            }
            const QByteArray next = encode(ini::writeValue(decode(bytes), section, key, value));
            SCOPED_TRACE("edit " + std::to_string(edit) + " of " + show(key));
            ASSERT_TRUE(onlyOwnLinesChanged(bytes, next, section, key));
            // A removal that finds nothing must leave the file byte for byte. Any changed file has
            // every line break as CRLF, since the generator's own bytes hold no other CR or LF.
            if (next != bytes) {
                EXPECT_EQ(next.count('\n'), next.count("\r\n"));
                EXPECT_EQ(next.count('\r'), next.count("\r\n"));
            }
            bytes = next;
            const QString text = decode(bytes);
            // Every key recorded so far is checked after each edit, so an edit that disturbs
            // another key's value is caught at once.
            for (const auto &[where, v] : expected)
                ASSERT_EQ(show(ini::readValue(text, where.first, where.second)), show(v));
        }
    }
}

} // namespace
