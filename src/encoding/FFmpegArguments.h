#pragma once
// Argument lists for starting ffmpeg directly (no shell), built from the same
// pieces as the one-string argument lines of TEncodingParams. Each piece is
// split at blanks outside double quotes (the quotes are removed), while the
// input and output file names go in as whole arguments, so no character of a
// file name can add or change an option.
#include <QString>
#include <QStringList>

struct TEncodingParams;

// Which of the three command lines.
enum TPassKind { pkOnePass, pkFirstPass, pkSecondPass };

// Splits an argument piece at blanks (and tabs) outside double quotes; the
// quotes themselves are removed, and "" gives an empty argument. An
// unbalanced quote runs to the end of the text.
QStringList SplitArgumentPiece(const QString& piece);

// A file name as ffmpeg must receive it to read it as a plain local file:
// with the "file:" protocol prefix, so that neither a leading "-" nor a
// protocol-like beginning ("pipe:", "http:", ...) changes its meaning.
QString FileNameArgument(const QString& fileName);

// The argument list of one of the three command lines of ep (the lines
// Params_OnePass, Params_1stPass and Params_2ndPass in list form).
QStringList FFmpegArgumentList(const TEncodingParams& ep, TPassKind pass);

// The input and output seek texts of ep ("-ss 25.250" before the input,
// "-ss 40.000 " after it, each possibly empty), as the argument lines use them.
QString InputSeekText(const TEncodingParams& ep);
QString OutputSeekText(const TEncodingParams& ep);
