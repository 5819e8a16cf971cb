/*
 * Builds the plain-text tools report. ToolsInfoText runs ffmpeg -version once and uses its output
 * both for the version line and for the library lines. ffplay and ffprobe are run through
 * ToolVersionLine, and the MediaInfo name is resolved to a file first. Each file then goes through
 * ToolFileInfoText, which adds size, times, CRC-32, binary type and version. Every block ends with
 * ToolsInfoSeparator, and the library section follows only when the ffmpeg folder exists.
 */
#include "dialogs/ToolsInfoReport.h"

#include "dialogs/ElfHeader.h"
#include "dialogs/PeFile.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "run/ConsoleProcess.h"
#include "support/FileUtils.h"
#include "support/NumberText.h"
#include "support/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

#include <zlib.h>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using PMediaInfo_Option = const wchar_t* (*)(void*, const wchar_t*, const wchar_t*);

// Pads the label on the left to width and adds one blank, so all values start in one column. With
// width 18, a 10-character label gets 8 leading blanks.
QString Label(const QString& label, int width)
{
    return PadLeft(label, width, QLatin1Char(' ')) + QLatin1Char(' ');
}

// An invalid time gives an empty text, so the label is left without a value.
QString DateText(const QDateTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Library files that a Windows-style build keeps beside ffmpeg.
QStringList LibraryFilesBeside(const QString& dir)
{
    QStringList files;
#ifdef Q_OS_WIN
    // Windows builds look for DLLs; other systems look for shared objects, where "*.so*" also
    // matches versioned names such as libavcodec.so.59.
    const QStringList patterns{QStringLiteral("av*.dll"), QStringLiteral("sw*.dll"), QStringLiteral("post*.dll")};
#else
    const QStringList patterns{QStringLiteral("libav*.so*"), QStringLiteral("libsw*.so*"),
                               QStringLiteral("libpost*.so*")};
#endif
    for (const QString& p : patterns) {
        // Files are grouped by pattern, and each group is sorted by name ignoring case.
        QStringList found = QDir(dir).entryList({p}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : found)
            files.append(QDir(dir).filePath(name));
    }
    return files;
}

}  // namespace

QString ToolsInfoSeparator()
{
    return kCrLf + QString(83, QLatin1Char('-'));
}

bool FileCrc32(const QString& fileName, quint32& crc)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // crc32 with a null buffer returns the start value. The file is then fed in 1 MiB chunks, so
    // large files never have to fit in memory. A read error midway returns false and leaves crc
    // untouched.
    uLong c = crc32(0L, Z_NULL, 0);
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        c = crc32(c, reinterpret_cast<const Bytef*>(buf.constData()), uInt(n));
    }
    crc = quint32(c);
    return true;
}

QString ToolVersionLine(const QString& program, int timeLimitMs)
{
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return {};
    const TConsoleRunResult r = RunConsoleProcess(program, {QStringLiteral("-version")}, {}, timeLimitMs);
    if (!r.Succeeded())
        return {};
    // Returns the first non-blank output line, trimmed.
    for (const QString& line : r.Lines) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

QString ToolVersionNumber(const QString& versionLine)
{
    const QStringList words = versionLine.simplified().split(QLatin1Char(' '));
    const qsizetype at = words.indexOf(QStringLiteral("version"));
    if (at >= 0 && at + 1 < words.size())
        return words.at(at + 1);
    return versionLine.trimmed();
}

QStringList FFmpegLibraryLines(const QStringList& versionOutput)
{
    // A line that starts with optional blanks, a "lib" name of lowercase letters, digits and
    // underscores, then blanks and a digit. "  libavutil      57. 28.100 / 57. 28.100" gives
    // "libavutil 57. 28.100 / 57. 28.100". Other lines are skipped.
    static const QRegularExpression re(QStringLiteral("^\\s*(lib[a-z0-9_]+)\\s+(\\d.*)$"));
    QStringList lines;
    for (const QString& line : versionOutput) {
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch())
            lines.append(m.captured(1) + QLatin1Char(' ') + m.captured(2).simplified());
    }
    return lines;
}

QString ResolveLibraryFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isFile())
        return path;
#ifdef Q_OS_UNIX
    // A bare name: ask the loader which file it takes.
    void* h = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only for a library that is already loaded, so a loaded library
    // is found without loading it again. The second call loads it.
    if (!h)
        h = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!h)
        return {};
    QString file;
    // The file is found through a symbol in it: dladdr names the file that holds MediaInfo_Option,
    // so a library without that symbol resolves to nothing.
    if (void* sym = dlsym(h, "MediaInfo_Option")) {
        Dl_info info{};
        if (dladdr(sym, &info) && info.dli_fname)
            file = QFile::decodeName(info.dli_fname);
    }
    dlclose(h);
    // canonicalFilePath follows links, so a link name shows the real file it points to.
    return QFileInfo(file).isFile() ? QFileInfo(file).canonicalFilePath() : QString();
#else
    return {};
#endif
}

QString MediaInfoLibraryVersion(const QString& path)
{
    if (path.isEmpty())
        return {};
    QLibrary lib(path);
    if (!lib.load())
        return {};
    const auto option = reinterpret_cast<PMediaInfo_Option>(lib.resolve("MediaInfo_Option"));
    if (!option)
        return {};
    // Called with a null handle and the option name. A null answer gives an empty text.
    const wchar_t* v = option(nullptr, L"Info_Version", L"");
    return v ? QString::fromWCharArray(v).trimmed() : QString();
}

QString ToolFileInfoText(const QString& fileName, int w, const QString& versionLine)
{
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.isFile())
        return {};
    const TToolsInfoModuleStrings& s = Lang().ToolsInfo;
    QString t = Label(s.lblFileName, w) + QDir::toNativeSeparators(fileName);
    const qint64 size = fi.size();
    // The size is shown twice: the exact byte count with grouped thousands, and as a size text in
    // brackets.
    t += kCrLf + Label(s.lblFileSize, w) + GroupThousands(size) + QLatin1Char(' ') + Lang().Main.Bytes
        + QStringLiteral(" (") + SizeToText(size, Lang().Main.Bytes) + QLatin1Char(')');
    TFileTimes times;
    if (GetFileTimes(fileName, times)) {
        if (times.Creation.isValid())
            t += kCrLf + Label(s.lblCreated, w) + DateText(times.Creation);
        // The modified line appears whenever the times can be read. An invalid time leaves its
        // value empty.
        t += kCrLf + Label(s.lblModified, w) + DateText(times.LastWrite);
    }
    quint32 crc = 0;
    if (FileCrc32(fileName, crc))
        t += kCrLf + Label(s.lblCrc32, w) + QStringLiteral("0x")
            + QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
    // ELF is tried first, and the PE reader runs only for files that are not ELF. A Win16 NE file
    // has bValid false, so it gets no binary-type line.
    const TElfHeaderInfo elf = ReadElfHeaderFile(fileName);
    if (elf.bValid) {
        t += kCrLf + Label(s.lblBinaryType, w) + ExpandLangText(s.Bits, QString::number(elf.Bits)) + QLatin1Char(' ')
            + elf.Description();
    } else {
        const TPeFileInfo pe = ReadPeFileHeaders(fileName);
        if (pe.bValid)
            t += kCrLf + Label(s.lblBinaryType, w) + ExpandLangText(s.Bits, QString::number(pe.Bits)) + QLatin1Char(' ')
                + pe.InfoStr;
    }
    if (!versionLine.isEmpty())
        t += kCrLf + Label(s.lblVersion, w) + versionLine;
    return t;
}

QString ToolsInfoText(const TToolPaths& tools, int w)
{
    QStringList ffmpegOutput;
    QString ffmpegVersion;
    if (!tools.ffmpeg.isEmpty() && QFileInfo(tools.ffmpeg).isFile()) {
        const TConsoleRunResult r = RunConsoleProcess(tools.ffmpeg, {QStringLiteral("-version")}, {}, 10000);
        if (r.Succeeded()) {
            ffmpegOutput = r.Lines;
            for (const QString& line : r.Lines) {
                if (!line.trimmed().isEmpty()) {
                    ffmpegVersion = line.trimmed();
                    break;
                }
            }
        }
    }

    // A missing or empty tool path still gives its heading and separator, because ToolFileInfoText
    // returns an empty text for it.
    QString t = QStringLiteral("FFmpeg") + kCrLf + ToolFileInfoText(tools.ffmpeg, w, ffmpegVersion) +
                ToolsInfoSeparator();
    t += kCrLf + QStringLiteral("FFplay") + kCrLf +
         ToolFileInfoText(tools.ffplay, w, ToolVersionLine(tools.ffplay)) + ToolsInfoSeparator();
    t += kCrLf + QStringLiteral("FFprobe") + kCrLf +
         ToolFileInfoText(tools.ffprobe, w, ToolVersionLine(tools.ffprobe)) + ToolsInfoSeparator();
    const QString mediaInfoFile = ResolveLibraryFile(tools.MediaInfoDll);
    t += kCrLf + QStringLiteral("MediaInfo") + kCrLf +
         ToolFileInfoText(mediaInfoFile, w, mediaInfoFile.isEmpty() ? QString()
                                                                     : MediaInfoLibraryVersion(mediaInfoFile)) +
         ToolsInfoSeparator();

    // Only the ffmpeg folder decides whether the library section appears; the ffplay and ffprobe
    // paths play no part.
    const QString dir = tools.ffmpeg.isEmpty() ? QString() : QFileInfo(tools.ffmpeg).absolutePath();
    if (!dir.isEmpty() && DirExists(dir)) {
        t += kCrLf + Lang().ToolsInfo.FFmpegLibraries;
        for (const QString& file : LibraryFilesBeside(dir))
            t += kCrLf + ToolFileInfoText(file, w) + ToolsInfoSeparator();
        // ffmpegOutput stays empty when ffmpeg could not run, and then only the file blocks
        // appear. A separator follows the library lines only when there are any.
        const QStringList libs = FFmpegLibraryLines(ffmpegOutput);
        if (!libs.isEmpty()) {
            for (const QString& line : libs) {
                // Each line from FFmpegLibraryLines has a blank between name and version, so
                // "libavcodec 59. 37.100 / 59. 37.100" splits into the label "libavcodec:" and the
                // rest.
                const qsizetype blank = line.indexOf(QLatin1Char(' '));
                t += kCrLf + Label(line.left(blank) + QLatin1Char(':'), w) + line.mid(blank + 1);
            }
            t += ToolsInfoSeparator();
        }
    }
    return t;
}
