/*
 * Checks the message and power-off helpers. With no presenter installed, the tests expect messages
 * on standard error and the confirming answer (Ok or Yes). With one installed, each call goes to
 * it with its arguments, and its answer comes back unchanged. TRecordingPresenter keeps the last
 * call. PresenterGuard installs it for one test and sets the presenter back to null on exit, so
 * the next test again starts from the no-presenter path. The power-off test swaps in a counting
 * handler and ends by installing one that returns false.
 */
#include "support/Desktop.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

class TRecordingPresenter : public TMessagePresenter {
public:
    // Stores each argument so a test can see how the wrappers filled in caption, icon and buttons,
    // then returns the preset answer.
    TMessageResult Show(const QString& text, const QString& caption, QObject* owner,
                        TMessageIcon icon, TMessageButtons buttons) override
    {
        ++calls;
        lastText = text;
        lastCaption = caption;
        lastOwner = owner;
        lastIcon = icon;
        lastButtons = buttons;
        return answer;
    }

    int calls = 0;
    QString lastText, lastCaption;
    QObject* lastOwner = nullptr;
    TMessageIcon lastIcon = TMessageIcon::Question;
    TMessageButtons lastButtons = TMessageButtons::YesNoCancel;
    // Starts at No, which the no-presenter path never returns, so getting No back proves the
    // presenter's answer reached the caller.
    TMessageResult answer = TMessageResult::No;
};

// Installs a presenter for one test and removes it afterwards.
class PresenterGuard {
public:
    explicit PresenterGuard(TMessagePresenter* p) { SetMessagePresenter(p); }
    ~PresenterGuard() { SetMessagePresenter(nullptr); }
};

}  // namespace

TEST(Desktop, WithoutPresenterMessagesGoToStandardErrorAndConfirm)
{
    // This needs every earlier test to leave no presenter behind, which is why PresenterGuard
    // resets it to null.
    ASSERT_EQ(CurrentMessagePresenter(), nullptr);

    testing::internal::CaptureStderr();
    const TMessageResult warning = ShowWarning("Disk full – ünïcode");
    const TMessageResult question = ShowMessageBox("Overwrite?", "Ask", nullptr,
                                                   TMessageIcon::Question, TMessageButtons::YesNo);
    const TMessageResult okCancel = ShowMessageBox("Go on?", "Ask", nullptr,
                                                   TMessageIcon::Question, TMessageButtons::OkCancel);
    ShowInfoDialog("Report saved");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(warning, TMessageResult::Ok);
    EXPECT_EQ(question, TMessageResult::Yes);
    EXPECT_EQ(okCancel, TMessageResult::Ok);
    // A warning with no caption is printed with "Vexlor" as the caption, in the form "caption:
    // text", and the non-ASCII text must arrive intact.
    EXPECT_NE(err.find("Vexlor: Disk full – ünïcode\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Ask: Overwrite?\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Report saved\n"), std::string::npos) << err;
}

TEST(Desktop, InstalledPresenterReceivesEveryMessage)
{
    TRecordingPresenter presenter;
    PresenterGuard guard(&presenter);
    QObject owner;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowWarning("careful", "Title", &owner), TMessageResult::No);
    EXPECT_EQ(presenter.lastText, "careful");
    EXPECT_EQ(presenter.lastCaption, "Title");
    EXPECT_EQ(presenter.lastOwner, &owner);
    EXPECT_EQ(presenter.lastIcon, TMessageIcon::Warning);
    EXPECT_EQ(presenter.lastButtons, TMessageButtons::Ok);

    ShowInfoDialog("info");
    EXPECT_EQ(presenter.lastCaption, "Vexlor");
    EXPECT_EQ(presenter.lastIcon, TMessageIcon::None);
    EXPECT_EQ(presenter.lastButtons, TMessageButtons::Ok);

    presenter.answer = TMessageResult::Cancel;
    EXPECT_EQ(ShowMessageBox("q", "c", nullptr, TMessageIcon::Question,
                             TMessageButtons::YesNoCancel),
              TMessageResult::Cancel);
    EXPECT_EQ(presenter.lastButtons, TMessageButtons::YesNoCancel);
    // Three calls for three wrapper calls, so no wrapper shows its message twice.
    EXPECT_EQ(presenter.calls, 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing printed with a presenter
}

TEST(Desktop, PowerOffRunsTheInstalledHandler)
{
    int calls = 0;
    bool result = false;
    SetPowerOffHandler([&] {
        ++calls;
        return result;
    });
    // PowerOff runs the handler once per call and returns its result as it is.
    EXPECT_FALSE(PowerOff());
    result = true;
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(calls, 2);
    // Keep a harmless handler installed: no test may ever switch the machine off.
    SetPowerOffHandler([] { return false; });
}
