#include "settings/IniFile.h"

#include <QStringList>

namespace nerith::ini {

namespace {

// The longest value the profile-string service hands back through its 500-character buffer.
constexpr qsizetype kMaxValueLength = 499;
const QString kLineEnd = QStringLiteral("\r\n");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of `text` without their terminators; CR, LF and CRLF all end a line, and a final
// terminator does not open an empty last line.
QList<QStringView> splitLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

// The name a section header opens ("[name]", blanks allowed around it); nullopt for any
// other line.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(t.sliced(1, close - 1));
}

// The position of "=" in a key line; -1 for comments and lines without one.
qsizetype separatorOf(QStringView line) {
    if (trimBlanks(line).startsWith(u';'))
        return -1;
    return line.indexOf(u'=');
}

// A leading byte-order mark is kept apart so that it neither joins the first line's name nor
// gets lost when the text is written back.
struct Body {
    bool bom = false;
    QStringView text;
};

Body splitBom(const QString &text) {
    if (text.startsWith(QChar(kByteOrderMark)))
        return {true, QStringView(text).sliced(1)};
    return {false, QStringView(text)};
}

struct Location {
    bool sectionFound = false;
    qsizetype keyLine = -1;     // first line of the key in any header of that section
    qsizetype separator = -1;   // position of "=" in that line
    qsizetype insertAfter = -1; // last key line, or the header, of the section's first block
};

Location locate(const QList<QStringView> &lines, QStringView section, QStringView key) {
    Location loc;
    bool inSection = false;
    bool inFirstBlock = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            inSection = sameName(*name, section);
            inFirstBlock = inSection && !loc.sectionFound;
            if (inFirstBlock) {
                loc.sectionFound = true;
                loc.insertAfter = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = separatorOf(lines[i]);
        if (eq < 0)
            continue;
        if (inFirstBlock)
            loc.insertAfter = i;
        if (loc.keyLine < 0 && sameName(trimBlanks(lines[i].first(eq)), key)) {
            loc.keyLine = i;
            loc.separator = eq;
        }
    }
    return loc;
}

// A value is one line: a line break in it would open a line of its own in the file.
QString oneLine(QString value) {
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

QString readValue(const QString &text, const QString &section, const QString &key) {
    if (key.isEmpty())
        return {};
    const QList<QStringView> lines = splitLines(splitBom(text).text);
    const Location loc = locate(lines, section, key);
    if (loc.keyLine < 0)
        return {};
    QStringView value = trimBlanks(lines[loc.keyLine].sliced(loc.separator + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    if (value.size() > kMaxValueLength) {
        // Never split a surrogate pair: the result stays within the limit.
        qsizetype cut = kMaxValueLength;
        if (value[cut - 1].isHighSurrogate())
            --cut;
        value = value.first(cut);
    }
    return value.toString();
}

QString writeValue(const QString &text, const QString &section, const QString &key,
                   const std::optional<QString> &value) {
    if (key.isEmpty())
        return text;
    const Body body = splitBom(text);
    const QList<QStringView> lines = splitLines(body.text);
    const Location loc = locate(lines, section, key);
    if (!value && loc.keyLine < 0)
        return text;

    QStringList out;
    out.reserve(lines.size() + 2);
    for (const QStringView line : lines)
        out.append(line.toString());
    if (!value) {
        out.removeAt(loc.keyLine);
    } else if (loc.keyLine >= 0) {
        out[loc.keyLine] = lines[loc.keyLine].first(loc.separator + 1).toString() + oneLine(*value);
    } else if (loc.sectionFound) {
        out.insert(loc.insertAfter + 1, key + u'=' + oneLine(*value));
    } else {
        out.append(u'[' + section + u']');
        out.append(key + u'=' + oneLine(*value));
    }

    QString result;
    if (body.bom)
        result.append(QChar(kByteOrderMark));
    for (const QString &line : out)
        result.append(line).append(kLineEnd);
    return result;
}

} // namespace nerith::ini
