#pragma once
// A real main window over a real application core, started in a temporary
// program folder (settings, profiles and lists land there), for the window
// tests. Header only: it needs the window library, which only the window
// tests link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include "app/AppCore.h"
#include "lang/AppStrings.h"
#include "ui/app/FormMain.h"

// Exported by Qt's GUI library for its own test library: runs the shortcut
// map on a key press as a real keyboard does.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, ushort count);

// Presses and releases a key on widget w: shortcuts first, then the widget.
inline void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (qt_sendShortcutOverrideEvent(w, 0, key, mods, QString(), false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Copies the files (not the subfolders) of folder from into folder to,
// replacing files of the same names; false when one cannot be copied.
inline bool CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) {
        QFile::remove(QDir(to).filePath(f.fileName()));
        if (!QFile::copy(f.filePath(), QDir(to).filePath(f.fileName())))
            return false;
    }
    return true;
}

// Runs the event loop until done() holds or timeoutMs passes; returns done().
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return done();
}

class TMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_AppDir.isValid());
        Lang().SetEN();
        StartCore();
    }

    void TearDown() override
    {
        m_Form.reset();
        m_Core.reset();
        Lang().SetEN();
    }

    // A fresh core and window over the same program folder (what a restart
    // of the program sees).
    void StartCore()
    {
        m_Form.reset();
        m_Core = std::make_unique<TAppCore>();
        TAppStartOptions options;
        options.AppDir = m_AppDir.path();
        options.Screen = QSize(1280, 800);
        m_Core->Start({QStringLiteral("vexlor")}, options);
        m_Form = std::make_unique<TFormMain>(*m_Core);
    }

    template <class T>
    T* W(const char* name) const
    {
        T* w = m_Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void ShowAndActivate()
    {
        m_Form->show();
        QApplication::setActiveWindow(m_Form.get());
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_AppDir;
    std::unique_ptr<TAppCore> m_Core;
    std::unique_ptr<TFormMain> m_Form;
};
