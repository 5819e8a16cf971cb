#pragma once
// Helpers for language-file tests: byte images of a text in the encodings a
// language file may use, and writing them into a folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

enum class TLangTestEncoding { Utf8NoBom, Utf8Bom, Utf16LEBom, Utf16BEBom };

inline QByteArray LangFileBytes(const QString& text, TLangTestEncoding enc)
{
    switch (enc) {
    case TLangTestEncoding::Utf8NoBom:
        return text.toUtf8();
    case TLangTestEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TLangTestEncoding::Utf16LEBom:
    case TLangTestEncoding::Utf16BEBom: {
        const bool be = enc == TLangTestEncoding::Utf16BEBom;
        QByteArray out = be ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (QChar c : text) {
            const char hi = static_cast<char>(c.unicode() >> 8);
            const char lo = static_cast<char>(c.unicode() & 0xFF);
            out.append(be ? hi : lo);
            out.append(be ? lo : hi);
        }
        return out;
    }
    }
    return {};
}

// Writes bytes to dir/name and returns the full path (empty on failure).
inline QString WriteLangTestFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}
