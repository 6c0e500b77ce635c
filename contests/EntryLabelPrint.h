#pragma once

#include "contests/ContestEntries.h"

#include <vector>

class QWidget;
class TDTMPhotoDiary;

// Prints entry labels from 応募管理: the template choice of the print
// command, offering 応募票.fr3 of the documents folder (written there from
// the built-in labels when missing), then the print preview over the entries.
namespace EntryLabelPrint {

void print(TDTMPhotoDiary& dataModule, const std::vector<const ContestEntry*>& entries,
           QWidget* parent);

} // namespace EntryLabelPrint
