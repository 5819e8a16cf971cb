#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal, so that Ctrl+C or a
// service manager stops a conversion the normal way (ffmpeg is asked to
// finish its file) instead of killing it mid-write. A second signal while
// the first is being handled ends the program at once. One instance per
// process; on platforms without POSIX signals it does nothing.
#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* Parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Requested(int SignalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_Notifier = nullptr;
};
