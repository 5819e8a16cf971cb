#pragma once
// File names as the system gives them: bytes, usually UTF-8. A name that is
// not valid UTF-8 is carried in a QString without losing a byte: every byte
// that is no part of a valid UTF-8 sequence becomes the lone surrogate
// U+DC00 + byte (U+DC80..U+DCFF), the way Python's "surrogateescape" does.
// Qt's own conversions (QFile::decodeName, QString::fromLocal8Bit) put
// U+FFFD there instead, and the name cannot be found again.
#include <QByteArray>
#include <QString>

// The name of these bytes; valid UTF-8 decodes as QString::fromUtf8 does.
QString NameFromBytes(const QByteArray& bytes);

// The bytes of a name made by NameFromBytes (the escaped bytes restored,
// everything else UTF-8).
QByteArray NameBytes(const QString& name);

// True when the name holds an escaped byte (its bytes are not valid UTF-8).
bool HasRawBytes(const QString& name);
