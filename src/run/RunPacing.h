#pragma once
// How a conversion run keeps the machine busy: how many conversions run
// side by side, and which inputs are read ahead while others convert.
#include <QString>

class TFileListModel;

// Conversions to run side by side when the number is automatic: as many as
// the machine has cores (at most 8) when the video is copied or dropped
// (audio encoders use one core each); for a video encode, as many as keep
// the cores busy given the encoder's threads (Threads 0: the encoder takes
// every core itself, so one).
int AutoSimultaneous(bool bEncodesVideo, int Threads, int Cores);

// Starts reading the inputs of up to Count checked rows after Row (all of
// them for Count < 0) on the analysis workers, so that each is ready when
// its turn comes: the next files are read while the current one converts.
void PrefetchCheckedRows(TFileListModel& Model, int Row, int RowEnd, int Count, const QString& FFmpeg,
                         const QString& MediaInfoDll);
