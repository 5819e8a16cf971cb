#pragma once
// A row's Status as a conversion run writes it: text, code and reason into
// the list, and the text to the run's reporter (which shows it in its
// colour). A row that is no longer in the list is left alone.
#include "filelist/RowStatus.h"
#include "run/RunReporter.h"

#include <QString>

class TFileListModel;
struct TRunContext;

void WriteRowStatus(TFileListModel& Model, TRunReporter* Reporter, int Row, const QString& Text,
                    TRunStatusKind Kind, TRowStatus Code, const QString& Reason);
// Keeps in Ctx the Status its row has before the run reaches it.
void RememberRowStatus(const TFileListModel& Model, TRunContext& Ctx);
// Puts that Status back (a file the run did not finish).
void RestoreRowStatus(TFileListModel& Model, TRunReporter* Reporter, const TRunContext& Ctx);
