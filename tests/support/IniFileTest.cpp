/*
 * Tests TIniFile read and write from text, bytes and files. Section and key names match without
 * regard to case, and the first of repeated keys wins. Values are trimmed and unquoted, and
 * numbers that cannot be read give the caller's default. Writes keep the existing order and
 * unknown lines. Byte order marks select UTF-16LE or UTF-8 input, and garbage or missing files
 * give defaults.
 */
#include "support/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(IniFile, ReadsCaseInsensitiveFirstOccurrenceWins)
{
    TIniFile ini;
    // "Key" and "key" name the same key, and [MAIN] repeats [Main]. ReadString returns the first
    // match, and strips the spaces and quotes around Other's value.
    ini.LoadFromText(QStringLiteral("; comment\n[Main]\nKey=one\nkey=two\n[MAIN]\nOther = \"quoted\" \n"));
    EXPECT_EQ(ini.ReadString("main", "KEY"), "one");
    EXPECT_EQ(ini.ReadString("Main", "other"), "quoted");
    EXPECT_EQ(ini.ReadString("Main", "missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("Nope", "Key", "def"), "def");
}

TEST(IniFile, IntegersAndBooleans)
{
    TIniFile ini;
    // F is beyond int, so ReadInteger keeps the default while ReadInt64 reads 99999999999. G shows
    // that a 0x prefix is read as hex, 0x10 being 16.
    ini.LoadFromText(QStringLiteral("[S]\nA=12\nB=-3\nC=x\nD=0\nE=1\nF=99999999999\nG=0x10\n"));
    EXPECT_EQ(ini.ReadInteger("S", "A", 5), 12);
    EXPECT_EQ(ini.ReadInteger("S", "B", 5), -3);
    EXPECT_EQ(ini.ReadInteger("S", "C", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "F", 5), 5);  // out of range keeps the default
    EXPECT_EQ(ini.ReadInt64("S", "F", 5), 99999999999LL);
    EXPECT_EQ(ini.ReadInteger("S", "G", 5), 16);
    EXPECT_FALSE(ini.ReadBool("S", "D", true));
    EXPECT_TRUE(ini.ReadBool("S", "E", false));
    EXPECT_TRUE(ini.ReadBool("S", "C", true));
}

TEST(IniFile, RewriteKeepsOrderAndUnknownKeys)
{
    TIniFile ini;
    ini.LoadFromText(QStringLiteral("[A]\nx=1\nunknown=keep\ny=2\n\n[B]\nz=3\n"));
    // Section "a" and key "Y" update y=2 in place because names ignore case. A new key goes at the
    // end of its section, before the blank line, and a new section is appended after a blank line.
    ini.WriteString("a", "Y", "20");
    ini.WriteInteger("A", "new", 7);
    ini.WriteBool("C", "flag", true);
    EXPECT_EQ(ini.ToText(), QStringLiteral("[A]\nx=1\nunknown=keep\ny=20\nnew=7\n\n[B]\nz=3\n\n[C]\nflag=1\n"));
}

TEST(IniFile, ByteOrderMarksAndRoundTrip)
{
    QTemporaryDir dir;
    const QString utf16 = dir.filePath("u16.ini");
    {
        QFile f(utf16);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("[Lang]\nName=Fran\u00e7ais\n");
        // Builds UTF-16LE by hand: the mark, then each code unit with its low byte first.
        QByteArray b("\xFF\xFE");
        for (QChar c : text) {
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
        f.write(b);
    }
    TIniFile a(utf16);
    EXPECT_EQ(a.ReadString("lang", "name"), QStringLiteral("Fran\u00e7ais"));
    EXPECT_EQ(a.Encoding(), TIniFile::TEncoding::Utf16LE);

    TIniFile b;
    b.LoadFromBytes(QByteArray("\xEF\xBB\xBF[x]\r\nk=\xC3\xA9\r\n"));
    EXPECT_EQ(b.ReadString("x", "k"), QStringLiteral("\u00e9"));

    const QString out = dir.filePath("out.ini");
    ASSERT_TRUE(a.Save(out));
    TIniFile c(out);
    EXPECT_EQ(c.ReadString("Lang", "Name"), QStringLiteral("Fran\u00e7ais"));
}

TEST(IniFile, GarbageAndMissingFilesGiveDefaults)
{
    TIniFile ini;
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919 + 13) & 0xFF));
    // Arbitrary bytes must load without stopping the test, and every key then reads as its
    // default.
    ini.LoadFromBytes(junk);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Left", 42), 42);
    TIniFile missing(QStringLiteral("/nonexistent/dir/file.ini"));
    EXPECT_TRUE(missing.Sections().isEmpty());
    EXPECT_FALSE(missing.Save());  // folder does not exist
}

// A section line with no name ("[]") keeps its header when written, so its
// keys do not join the section before it when the text is read again.
TEST(IniFile, NamelessSectionKeepsItsKeysApartWhenWrittenBack)
{
    TIniFile ini;
    ini.LoadFromText("[MAIN]\nA=1\n[]\nListFontSize=8\n[MAIN]\nListFontSize=6\n");
    // The key under [] stays apart from MAIN, so the value 6 comes from the second [MAIN].
    EXPECT_EQ(ini.ReadInteger("MAIN", "ListFontSize", 0), 6);
    TIniFile again;
    again.LoadFromText(ini.ToText());
    EXPECT_EQ(again.ReadInteger("MAIN", "ListFontSize", 0), 6) << ini.ToText().toStdString();
    EXPECT_EQ(again.ReadInteger("MAIN", "A", 0), 1);
}
