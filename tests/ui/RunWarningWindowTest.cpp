// A typed value that is not a number, entered in the real main window, stops
// Convert and Save-script with the warning shown through the window's
// message presenter; no row is left "Converting" and nothing runs.
#include "common/MainWindowFixtures.h"
#include "common/TestMedia.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "support/Desktop.h"
#include "support/MessagePresenter.h"
#include "ui/app/FileCommands.h"
#include "ui/app/MainActions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Records the boxes instead of showing them.
class TRecordingPresenter : public TMessagePresenter {
public:
    TMessageResult Show(const QString& text, const QString& caption, QObject*, TMessageIcon icon,
                        TMessageButtons) override
    {
        Texts << text;
        Captions << caption;
        Icons << icon;
        return TMessageResult::Ok;
    }
    QStringList Texts;
    QStringList Captions;
    QList<TMessageIcon> Icons;
};

// Types text into a widget key by key, as the keyboard does.
void TypeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace

TEST_F(TMainWindowTest, BitrateThatIsNotANumberStopsConvertWithAWarning)
{
    ShowAndActivate();
    const QString clip = QDir(m_AppDir.path()).filePath(QStringLiteral("clip.mkv"));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(1.0), clip));
    ASSERT_GE(m_Core->Model().AddToList(clip, true), 0);
    auto statusOf = [this] {
        const TFileListModel& m = m_Core->Model();
        return m.data(m.index(0, FileList::colStatus), Qt::DisplayRole).toString();
    };
    const QString statusBefore = statusOf();

    QComboBox* bitrate = W<QComboBox>("cbVideoBitrate");
    ASSERT_NE(bitrate, nullptr);
    ASSERT_TRUE(bitrate->isEnabled());
    bitrate->lineEdit()->selectAll();
    TypeText(bitrate->lineEdit(), QStringLiteral("12a"));
    ASSERT_EQ(bitrate->currentText(), QStringLiteral("12a"));

    TRecordingPresenter presenter;
    TMessagePresenter* previous = CurrentMessagePresenter();
    SetMessagePresenter(&presenter);
    PressKey(m_Form.get(), Qt::Key_E, Qt::ControlModifier);
    WaitFor([this] { return !m_Core->IsConverting(); }, 10000);

    const QString sh = QDir(m_AppDir.path()).filePath(QStringLiteral("run.sh"));
    const bool scriptWritten = m_Form->Files().SaveBatFile(sh);
    SetMessagePresenter(previous);

    EXPECT_FALSE(m_Core->IsConverting());
    ASSERT_EQ(presenter.Texts.size(), 2);
    // The described message, its "\n" a line break.
    EXPECT_EQ(QString(presenter.Texts[0]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Video bitrate: 12a\nBitrate must be an integer value!"));
    EXPECT_EQ(presenter.Captions[0], QStringLiteral("Vexlor"));
    EXPECT_EQ(presenter.Icons[0], TMessageIcon::Warning);
    EXPECT_EQ(presenter.Texts[1], presenter.Texts[0]);
    EXPECT_EQ(statusOf(), statusBefore);
    EXPECT_NE(statusOf(), QStringLiteral("Converting"));
    EXPECT_FALSE(scriptWritten);
    EXPECT_FALSE(QFileInfo::exists(sh));
    EXPECT_FALSE(QFileInfo::exists(QDir(m_AppDir.path()).filePath(QStringLiteral("clip.mp4"))));
    // The window is usable again.
    EXPECT_TRUE(m_Form->Action(TMainAction::Convert)->isEnabled());
}
