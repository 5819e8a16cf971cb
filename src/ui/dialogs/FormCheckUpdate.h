#pragma once
// The update check window: asks the update endpoint which version is
// current (asynchronously: the window keeps responding), shows the answer
// in a coloured message box and offers the download page when a newer
// version exists. Opening it starts a check after one second.
#include "config/WebAddresses.h"
#include "net/UrlTextFetch.h"
#include "ui/controls/AuxDialog.h"

#include <QColor>
#include <QTimer>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

struct TStatusColors {
    QColor Background;
    QColor Font;
};

class TFormCheckUpdate : public TAuxDialog {
    Q_OBJECT
public:
    // web: the version file's address and the download page (UpdateUrl,
    // DownloadUrl); params, when given, must outlive the window.
    explicit TFormCheckUpdate(
        const TWebAddresses& web = {}, const TAppParams* params = nullptr, QWidget* parent = nullptr);

    // The version file's address and the download page.
    void SetAddresses(const QUrl& updateUrl, const QUrl& downloadUrl);
    void SetFetchOptions(const TUrlFetchOptions& options) { m_fetchOptions = options; }
    // Replaces how the download page is opened (default: the desktop's browser).
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }

    // Clears the last result, shows the window and checks after one second.
    void Open();
    // Runs a check now (the "Check now" command).
    void CheckNow();
    bool IsChecking() const { return m_fetch.IsRunning(); }

    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;
    void Summon() override { Open(); }
    void SetStatusColors(const TStatusColors& colors);
    void ClearStatus();

    // For tests and the main window.
    QPlainTextEdit* Memo() const { return me; }
    QLabel* LatestVersionLabel() const { return lblLatestVersion; }
    QLabel* UserVersionLabel() const { return lblUserVersion; }
    QAction* CheckNowAction() const { return actCheckNow; }
    QAction* DownloadAction() const { return actGoToDownloadPage; }
    QPushButton* DownloadButton() const { return btnDownload; }
    QTimer* CheckTimer() { return &tmCheckUpdate; }
    const TStatusColors& StatusNone() const { return m_statusNone; }
    const TStatusColors& StatusFailed() const { return m_statusFailed; }
    const TStatusColors& StatusUpdateAvailable() const { return m_statusUpdateAvailable; }

signals:
    // A check ended (also with a failure).
    void CheckFinished();

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnFetched(const TUrlFetchResult& result);
    void SetMessage(const QString& text);
    void InitStatusColors();
    void RefreshNeutralColors();

    QLabel* lblUserVersionDesc = nullptr;
    QLabel* lblUserVersion = nullptr;
    QLabel* lblLatestVersionDesc = nullptr;
    QLabel* lblLatestVersion = nullptr;
    QPlainTextEdit* me = nullptr;
    QPushButton* btnCheckNow = nullptr;
    QPushButton* btnDownload = nullptr;
    QAction* actCheckNow = nullptr;
    QAction* actGoToDownloadPage = nullptr;
    QTimer tmCheckUpdate;

    TStatusColors m_statusNone;
    TStatusColors m_statusFailed;
    TStatusColors m_statusNoUpdates;
    TStatusColors m_statusUpdateAvailable;
    const TStatusColors* m_current = &m_statusNone;

    TUrlTextFetch m_fetch;
    TUrlFetchOptions m_fetchOptions;
    QUrl m_updateUrl;
    QUrl m_downloadUrl;
    std::function<void(const QUrl&)> m_opener;
};
