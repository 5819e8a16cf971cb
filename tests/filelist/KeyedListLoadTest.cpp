// The keyed list loader reads the settings-file syntax in one pass: it must
// give what the settings-file reader gives, section by section, and keep
// every entry of a long list in order.
#include "config/ListFileRec.h"
#include "filelist/ListFiles.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The entries as the settings-file reader sees them (the former loader).
QList<TListFileRec> ThroughIniReader(const QByteArray& bytes, bool isDirList)
{
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    QList<TListFileRec> out;
    QStringList seen;
    for (const QString& section : ini.Sections()) {
        if (section.trimmed().isEmpty() || seen.contains(section, Qt::CaseInsensitive))
            continue;
        seen << section;
        QString v = ini.ReadString(section, QStringLiteral("Value"));
        if (v.startsWith(QLatin1Char('[')))
            v.remove(0, 1);
        if (v.endsWith(QLatin1Char(']')))
            v.chop(1);
        if (isDirList)
            v = DropTrailingDotAndSeparator(v);
        if (!v.isEmpty())
            out.append(TListFileRec {ini.ReadBool(section, QStringLiteral("Active"), true), v});
    }
    return out;
}

std::string Dump(const QList<TListFileRec>& recs)
{
    QString s;
    for (const TListFileRec& r : recs)
        s += QStringLiteral("%1:%2|").arg(r.Active ? 1 : 0).arg(r.ItemValue);
    return s.toStdString();
}

}  // namespace

TEST(KeyedListLoad, SameEntriesAsTheSettingsFileReader)
{
    const char* const texts[] = {
        // Sections repeated in another letter case add to the first; the first key wins.
        "[Item_01]\nValue=[/a]\n[ITEM_01]\nActive=0\nValue=[/ignored]\n[Item_02]\nValue=[/b]\n",
        // A value given only in the repeated section still counts, at the first place.
        "[One]\nActive=0\n[Two]\nValue=/two\n[one]\nValue=[/one]\n",
        // Quotes, blanks, comments, keys in any case, CR LF, hex and signed numbers.
        "\xEF\xBB\xBF;Encoding: UTF-8\r\n[ x ]\r\n  value  =  \"[/q q]\"  \r\nACTIVE=0x0\r\n\r\n"
        "[y]\r\n;Value=[/commented]\r\nValue=[/y]\r\nActive=-1\r\n[z]\r\nActive= 12abc\r\nValue=[/z/.]\r\n",
        // Lines before the first section, nameless sections and lines without "=".
        "Value=[/before]\n[]\nValue=[/nameless]\n[  ]\nValue=[/blank]\n[k]\n=[/nokey]\nValue\nValue=[/k]\n",
        // Odd brackets.
        "[a]b]\nValue=[[/double]]\n[c\nValue=[/unclosed]\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (const bool dirList : {true, false}) {
            QList<TListFileRec> got;
            LoadListFileRecsFromBytes(QByteArray(text), got, dirList);
            const QList<TListFileRec> want = ThroughIniReader(QByteArray(text), dirList);
            ASSERT_EQ(got.size(), want.size()) << Dump(got) << " / " << Dump(want);
            for (qsizetype i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].Active, want[i].Active) << i;
                EXPECT_EQ(got[i].ItemValue, want[i].ItemValue) << i;
            }
        }
    }
}

// A long list written by the program comes back whole and in order.
TEST(KeyedListLoad, ManyEntriesRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<TListFileRec> many;
    for (int i = 0; i < 50000; ++i)
        many.append(TListFileRec {i % 5 != 0, QStringLiteral("/srv/v/%1").arg(i)});
    const QString file = dir.path() + QStringLiteral("/directories.ini");
    ASSERT_TRUE(SaveListFileRecs(file, many, true, true, DirectoryListComment()));
    QList<TListFileRec> back {TListFileRec {false, QStringLiteral("/kept")}};
    LoadListFileRecs(file, back, true);
    ASSERT_EQ(back.size(), many.size() + 1);
    EXPECT_EQ(back[0].ItemValue, "/kept");
    for (qsizetype i = 0; i < many.size(); ++i) {
        if (back[i + 1].ItemValue != many[i].ItemValue || back[i + 1].Active != many[i].Active) {
            ADD_FAILURE() << "entry " << i << ": " << back[i + 1].ItemValue.toStdString();
            break;
        }
    }
}
