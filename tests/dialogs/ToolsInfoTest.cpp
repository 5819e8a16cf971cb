// The tools information: header readers (ELF and PE) on real and broken
// files, CRC-32, and the report on the real ffmpeg tools.
#include "common/TestMedia.h"
#include "dialogs/ElfHeader.h"
#include "dialogs/PeFile.h"
#include "dialogs/ToolsInfoReport.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <zlib.h>

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns an empty path when the file cannot be opened or is written short, so callers can check
// for failure.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// The machine name this build runs on, as the ELF reader names it.
QString HostMachineName()
{
    // Other architectures give an empty name, and the tests then skip their machine-name checks.
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("x86-64");
    if (arch == QLatin1String("arm64"))
        return QStringLiteral("AArch64");
    return {};
}

// Little-endian, as PE fields are stored, e.g. 0x8664 becomes the bytes 0x64, 0x86.
void Put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void Put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A minimal PE image: DOS header, "PE\0\0", file header, optional header.
QByteArray PeImage(quint16 machine, quint16 characteristics, quint16 magic, int optionalSize)
{
    // The new header starts at 0x80, and its offset is written at 60 as the PE format defines.
    // Machine is at 0x84, characteristics at 0x84 + 18, and the optional header's magic at 0x84 +
    // 20. E.g. an optional size of 240 makes 128 + 4 + 20 + 240 = 392 bytes.
    QByteArray b(0x80 + 4 + 20 + optionalSize, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    Put32(b, 60, 0x80);
    b.replace(0x80, 4, QByteArray("PE\0\0", 4));
    Put16(b, 0x84, machine);
    Put16(b, 0x84 + 18, characteristics);
    Put16(b, 0x84 + 20, magic);
    return b;
}

}  // namespace

TEST(ElfHeaderTest, RealBinaries)
{
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const TElfHeaderInfo exe = ReadElfHeaderFile(ffmpeg);
    ASSERT_TRUE(exe.bValid);
    // The width is the pointer size of this test build, so 64 on a 64-bit build.
    EXPECT_EQ(exe.Bits, QT_POINTER_SIZE * 8);
    EXPECT_EQ(exe.KindText(), QStringLiteral("Executable"));
    if (!HostMachineName().isEmpty()) {
        EXPECT_EQ(exe.Description(), QStringLiteral("Executable / ELF%1 / %2").arg(exe.Bits).arg(HostMachineName()));
    }

    // A shared library (the MediaInfo library, else the C library).
    QString lib = ResolveLibraryFile(QStringLiteral("libmediainfo.so.0"));
    // libmediainfo may be missing, so the C library stands in as a shared library to compare
    // against.
    if (lib.isEmpty())
        lib = ResolveLibraryFile(QStringLiteral("libc.so.6"));
    ASSERT_FALSE(lib.isEmpty());
    const TElfHeaderInfo so = ReadElfHeaderFile(lib);
    ASSERT_TRUE(so.bValid) << lib.toStdString();
    EXPECT_EQ(so.KindText(), QStringLiteral("Library")) << lib.toStdString();
    // The library and the executable come from the same system, so they have the same machine.
    EXPECT_EQ(so.Machine, exe.Machine);
}

TEST(ElfHeaderTest, TruncatedGarbageAndCraftedHeaders)
{
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (!ffmpeg.isEmpty()) {
        const QByteArray head = ReadAll(ffmpeg).left(4096);
        // The 64-bit ELF header is 64 bytes long, so every shorter prefix is invalid, the empty
        // one included.
        for (int n : {0, 3, 4, 15, 16, 40, 63}) {
            EXPECT_FALSE(ReadElfHeader(head.left(n)).bValid) << n;
        }
        // The whole header but cut program headers: valid, no interpreter seen.
        EXPECT_TRUE(ReadElfHeader(head.left(64)).bValid);
    }
    EXPECT_FALSE(ReadElfHeaderFile(QStringLiteral("/nonexistent/file")).bValid);
    EXPECT_FALSE(ReadElfHeader("#!/bin/sh\necho hello\n").bValid);

    // A 32-bit big-endian MIPS object, byte by byte.
    QByteArray be(52, '\0');
    be.replace(0, 4, "\x7F" "ELF");
    be[4] = 1;   // 32-bit
    be[5] = 2;   // big-endian
    be[17] = 1;  // relocatable
    be[19] = 8;  // MIPS
    TElfHeaderInfo info = ReadElfHeader(be);
    ASSERT_TRUE(info.bValid);
    EXPECT_EQ(info.Bits, 32);
    EXPECT_FALSE(info.bLittleEndian);
    EXPECT_EQ(info.Description(), QStringLiteral("Object file / ELF32 / MIPS"));
    be[4] = 3;  // unknown class
    EXPECT_FALSE(ReadElfHeader(be).bValid);

    // Program-header offsets and counts from the file are never trusted.
    QByteArray h(64, '\0');
    h.replace(0, 4, "\x7F" "ELF");
    h[4] = 2;
    h[5] = 1;
    h[16] = 3;
    h[18] = char(0xB7);  // AArch64
    for (int i = 32; i < 40; ++i)
        h[i] = char(0xFF);  // e_phoff far past the end
    h[54] = 56;
    h[56] = char(0xFF);
    h[57] = char(0xFF);
    info = ReadElfHeader(h);
    EXPECT_TRUE(info.bValid);
    EXPECT_FALSE(info.bHasInterpreter);
    EXPECT_EQ(info.Description(), QStringLiteral("Library / ELF64 / AArch64"));
    // Little-endian 0x34, 0x12 gives machine 0x1234 = 4660, a value the reader has no name for, so
    // it prints the number.
    h[18] = char(0x34);
    h[19] = char(0x12);
    EXPECT_EQ(ReadElfHeader(h).Description(), QStringLiteral("Library / ELF64 / UNKNOWN (4660)"));

    QRandomGenerator gen(77);
    // The fixed seed repeats the same 500 inputs, and every odd one starts with the ELF magic.
    // Only the value ranges are checked, and both readers get the same bytes.
    for (int i = 0; i < 500; ++i) {
        QByteArray junk(int(gen.bounded(0, 200)), Qt::Uninitialized);
        for (char& c : junk)
            c = char(gen.bounded(256));
        if (i % 2)
            junk.replace(0, std::min<qsizetype>(4, junk.size()), "\x7F" "ELF");
        const TElfHeaderInfo j = ReadElfHeader(junk);
        if (j.bValid) {
            EXPECT_TRUE(j.Bits == 32 || j.Bits == 64);
        }
        const TPeFileInfo p = ReadPeFile(junk);
        if (p.bValid) {
            EXPECT_TRUE(p.Bits == 0 || p.Bits == 32 || p.Bits == 64);
        }
    }
}

TEST(PeFileTest, DescriptionsAndBrokenImages)
{
    // Magic 0x20B with a 240-byte optional header reads as 64-bit PE32+. Magic 0x10B with 224
    // bytes reads as 32-bit PE32. The 0x2000 flag in 0x2102 turns Executable into Library.
    TPeFileInfo pe = ReadPeFile(PeImage(0x8664, 0x0022, 0x20B, 240));
    EXPECT_TRUE(pe.bValid);
    EXPECT_EQ(pe.Bits, 64);
    EXPECT_EQ(pe.InfoStr, QStringLiteral("Executable / Win PE32+ / AMD64"));

    pe = ReadPeFile(PeImage(0x14C, 0x2102, 0x10B, 224));
    EXPECT_TRUE(pe.bValid);
    EXPECT_EQ(pe.Bits, 32);
    EXPECT_EQ(pe.InfoStr, QStringLiteral("Library / Win PE32 / Intel 386"));

    // A machine value without a name is shown in decimal: 0xAA64 = 43620.
    EXPECT_EQ(ReadPeFile(PeImage(0xAA64, 0x0022, 0x20B, 240)).InfoStr,
              QStringLiteral("Executable / Win PE32+ / UNKNOWN (43620)"));

    // The optional header is cut short: not valid.
    EXPECT_FALSE(ReadPeFile(PeImage(0x8664, 0x0022, 0x20B, 200)).bValid);
    // A 16-bit NE file.
    QByteArray ne = PeImage(0, 0, 0, 0);
    ne.replace(0x80, 4, QByteArray("NE\x05\x0A", 4));
    pe = ReadPeFile(ne);
    EXPECT_FALSE(pe.bValid);
    EXPECT_EQ(pe.Bits, 16);
    EXPECT_EQ(pe.InfoStr, QStringLiteral("Win16 NE"));
    // New-header offset past the end, short files.
    QByteArray far = PeImage(0x8664, 0x22, 0x20B, 240);
    // An offset near 2^32 must be rejected rather than wrapping around to a small value.
    Put32(far, 60, 0xFFFFFFF0u);
    EXPECT_FALSE(ReadPeFile(far).bValid);
    // 63 bytes are one short of a DOS header, so no new-header offset can be read.
    EXPECT_FALSE(ReadPeFile(QByteArray(63, 'M')).bValid);
}

TEST(ToolsInfoTest, Crc32AndSizeLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The standard check value of CRC-32.
    const QString check = WriteFile(dir, QStringLiteral("check.txt"), "123456789");
    quint32 crc = 0;
    ASSERT_TRUE(FileCrc32(check, crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    // A missing file makes FileCrc32 return false.
    EXPECT_FALSE(FileCrc32(dir.filePath(QStringLiteral("missing")), crc));

    // 1 234 567 bytes: size grouped by threes; a text file has no binary
    // type and no version line.
    QByteArray bytes(1234567, 'a');
    const QString big = WriteFile(dir, QStringLiteral("big.txt"), bytes);
    // 18 is the width that labels are right-aligned to: "        File name:" is 8 spaces plus 10
    // characters. 1 234 567 bytes / 1 048 576 gives 1.18 MB.
    const QStringList lines = ToolFileInfoText(big, 18).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("        File name: ") + big);
    EXPECT_TRUE(lines.contains(QStringLiteral("        File size: 1 234 567 bytes (1.18 MB)")))
        << lines.join(QLatin1Char('|')).toStdString();
    // zlib computes the reference value, and the report prints it as eight upper-case hex digits.
    const quint32 zcrc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("       File CRC32: 0x") + QStringLiteral("%1").arg(zcrc, 8, 16, QLatin1Char('0')).toUpper()));
    for (const QString& l : lines) {
        EXPECT_FALSE(l.contains(QStringLiteral("Binary type:")));
        EXPECT_FALSE(l.contains(QStringLiteral("Version:")));
    }
    // A missing file gives an empty section, not a section of empty lines.
    EXPECT_TRUE(ToolFileInfoText(dir.filePath(QStringLiteral("missing")), 18).isEmpty());
}

// In Polish the report's labels and words are Polish (the numbers and the
// binary description stay as they are).
TEST(ToolsInfoTest, LabelsFollowTheLanguage)
{
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    // Lang() is process-wide, so the test switches it to Polish only for the second report and
    // back to English afterwards.
    Lang().SetEN();
    const QString english = ToolFileInfoText(ffmpeg, 18, QStringLiteral("5.1"));
    Lang().LoadFromFile(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"));
    ASSERT_EQ(Lang().LanguageName, QStringLiteral("Polish"));
    const QString polish = ToolFileInfoText(ffmpeg, 18, QStringLiteral("5.1"));
    const TToolsInfoModuleStrings pl = Lang().ToolsInfo;
    Lang().SetEN();
    // Each English label and the word for bytes appears in the English report and in none of the
    // Polish one.
    for (const QString& label : {Lang().ToolsInfo.lblFileName, Lang().ToolsInfo.lblFileSize,
             Lang().ToolsInfo.lblModified, Lang().ToolsInfo.lblCrc32, Lang().ToolsInfo.lblBinaryType,
             Lang().ToolsInfo.lblVersion, Lang().Main.Bytes}) {
        EXPECT_TRUE(english.contains(label)) << label.toStdString();
        EXPECT_FALSE(polish.contains(label)) << label.toStdString();
    }
    // Each Polish label is followed by a space, so it is used as a label and not only as part of
    // some other word.
    for (const QString& label : {pl.lblFileName, pl.lblFileSize, pl.lblCrc32, pl.lblBinaryType, pl.lblVersion})
        EXPECT_TRUE(polish.contains(label + QLatin1Char(' '))) << label.toStdString();
}

TEST(ToolsInfoTest, LibraryLinesFromFFmpegOutput)
{
    // Only the lines that start with a lib name followed by version numbers are kept. The runs of
    // spaces collapse to one, e.g. "56.  6.100" becomes "56. 6.100". "libfoo is nice" has no
    // numbers and is dropped.
    const QStringList output{
        QStringLiteral("ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers"),
        QStringLiteral("configuration: --prefix=/usr --enable-libx264"),
        QStringLiteral("libavutil      57. 28.100 / 57. 28.100"),
        QStringLiteral("libavcodec     59. 37.100 / 59. 37.100"),
        QStringLiteral("libpostproc    56.  6.100 / 56.  6.100"),
        QStringLiteral("libfoo is nice"),
    };
    EXPECT_EQ(FFmpegLibraryLines(output),
              (QStringList{QStringLiteral("libavutil 57. 28.100 / 57. 28.100"),
                           QStringLiteral("libavcodec 59. 37.100 / 59. 37.100"),
                           QStringLiteral("libpostproc 56. 6.100 / 56. 6.100")}));
}

TEST(ToolsInfoTest, VersionNumberFromTheFirstVersionLine)
{
    // The text after "version " is taken up to the next space. A line without that text is only
    // trimmed, and so is a bare "ffmpeg version" with nothing after it.
    const struct {
        const char* Line;
        const char* Version;
    } cases[] = {
        {"ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers", "5.1.6-0+deb12u1"},
        {"ffprobe version N-90707-g01170e9db0", "N-90707-g01170e9db0"},
        {"  MediaInfoLib - v23.04 ", "MediaInfoLib - v23.04"},
        {"ffmpeg version", "ffmpeg version"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolVersionNumber(QString::fromLatin1(c.Line)), QString::fromLatin1(c.Version)) << c.Line;
}

// The report on the real tools.
TEST(ToolsInfoTest, ReportOnTheRealTools)
{
    TToolPaths tools;
    tools.ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    tools.ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    tools.ffplay = TestMedia::Tool(QStringLiteral("ffplay"));
    // A bare library name, resolved through the system's library search rather than a path.
    tools.MediaInfoDll = QStringLiteral("libmediainfo.so.0");
    if (tools.ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString text = ToolsInfoText(tools, 18);
    // Sections are separated by CRLF and 83 dashes.
    const QString sep = QStringLiteral("\r\n") + QString(83, QLatin1Char('-'));
    EXPECT_TRUE(text.startsWith(QStringLiteral("FFmpeg\r\n        File name: ") + tools.ffmpeg + QStringLiteral("\r\n")))
        << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(sep + QStringLiteral("\r\nFFplay\r\n")));
    EXPECT_TRUE(text.contains(sep + QStringLiteral("\r\nFFprobe\r\n")));
    EXPECT_TRUE(text.contains(sep + QStringLiteral("\r\nMediaInfo\r\n")));
    EXPECT_TRUE(text.contains(sep + QStringLiteral("\r\nFFMPEG LIBRARIES")));

    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // ffmpeg's own section: CRC-32 as zlib computes it over the whole file.
    const QByteArray exe = ReadAll(tools.ffmpeg);
    const quint32 zcrc = quint32(crc32(0, reinterpret_cast<const Bytef*>(exe.constData()), uInt(exe.size())));
    const QString crcLine
        = QStringLiteral("       File CRC32: 0x") + QStringLiteral("%1").arg(zcrc, 8, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(lines.indexOf(crcLine), 4 + (lines.at(3).contains(QStringLiteral("Created:")) ? 1 : 0))
        << text.left(600).toStdString();
    const qsizetype version = lines.indexOf(QRegularExpression(QStringLiteral("^          Version: ffmpeg version .*")));
    EXPECT_GT(version, 0);
    if (!HostMachineName().isEmpty()) {
        // The width in bits comes first, then the ELF reader's description, e.g. "64-bit
        // Executable / ELF64 / x86-64".
        EXPECT_TRUE(lines.contains(QStringLiteral("      Binary type: %1-bit Executable / ELF%1 / %2")
                                       .arg(QT_POINTER_SIZE * 8)
                                       .arg(HostMachineName())));
    }
    // The libraries ffmpeg reports.
    EXPECT_TRUE(lines.indexOf(QRegularExpression(QStringLiteral("^       libavcodec: \\d+\\. ?\\d+\\.\\d+.*"))) >
                lines.indexOf(QStringLiteral("FFMPEG LIBRARIES")));
    // MediaInfo through the library's own version call.
    if (!ResolveLibraryFile(tools.MediaInfoDll).isEmpty()) {
        // The MediaInfo version is asked from the library itself, so these checks run only when
        // that library can be found.
        EXPECT_FALSE(MediaInfoLibraryVersion(ResolveLibraryFile(tools.MediaInfoDll)).isEmpty());
        EXPECT_GE(lines.indexOf(QRegularExpression(QStringLiteral("^          Version: MediaInfoLib.*"))), 0)
            << text.toStdString();
    }
}

// Missing tools and a tool that is not a program: headings and separators
// stay, nothing breaks.
TEST(ToolsInfoTest, MissingAndBrokenTools)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TToolPaths tools;
    // Not a program, but given the execute bit. ffprobe is missing, ffplay is unset, and the
    // library is 300 bytes of 0x01.
    tools.ffmpeg = WriteFile(dir, QStringLiteral("ffmpeg"), "this is not a program\n");
    QFile::setPermissions(tools.ffmpeg, QFile::permissions(tools.ffmpeg) | QFile::ExeOwner);
    tools.ffprobe = dir.filePath(QStringLiteral("ffprobe"));  // missing
    tools.MediaInfoDll = WriteFile(dir, QStringLiteral("libmediainfo.so.0"), QByteArray(300, '\x01'));
    const QString sep = QStringLiteral("\r\n") + QString(83, QLatin1Char('-'));
    const QString text = ToolsInfoText(tools, 18);
    // A tool with no file keeps its heading, followed directly by the separator.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFFplay\r\n") + sep));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFFprobe\r\n") + sep));
    EXPECT_TRUE(text.contains(QStringLiteral("File name: ") + tools.ffmpeg));
    EXPECT_TRUE(text.contains(QStringLiteral("File name: ") + tools.MediaInfoDll));
    // Neither a text file nor a file of 0x01 bytes yields a binary type or a version.
    EXPECT_FALSE(text.contains(QStringLiteral("Binary type:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Version:")));
    // The folder exists but holds no libraries: the report ends with the heading.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nFFMPEG LIBRARIES"))) << text.right(100).toStdString();
}

// "--tools-info": the same report on standard output, exit code 0.
TEST(ToolsInfoTest, CommandLineSwitch)
{
    const QString program = QStringLiteral(VEXLOR_BINARY_DIR "/vexlor");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "build the vexlor target first";
    QProcess p;
    // Removing DISPLAY and WAYLAND_DISPLAY leaves no display to connect to, so the switch must
    // work without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--tools-info")});
    // Reading the tools may be slow, so up to 60 seconds are allowed before the test fails.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("FFmpeg\n"))) << out.toStdString();
    // On standard output the report uses LF only, never the CRLF of the text report.
    EXPECT_FALSE(out.contains(QLatin1Char('\r')));
    for (const char* heading : {"\nFFplay\n", "\nFFprobe\n", "\nMediaInfo\n"}) {
        EXPECT_TRUE(out.contains(QLatin1String(heading))) << heading;
    }
    // The CRC line is checked only when a real ffmpeg is installed for the report to read.
    if (!TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty()) {
        EXPECT_TRUE(out.contains(QStringLiteral("       File CRC32: 0x"))) << out.toStdString();
    }
}
