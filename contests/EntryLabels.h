#pragma once

#include "report/ReportTemplate.h"

#include <QString>

// 応募票: the built-in template of contest entry labels, one label a record
// with the contest, its theme, the entry title, the photographer, the
// shooting date and place and a small picture, two across and four down on
// A4. It reads the photo fields under the photo data's name, so the same
// file prints from 応募管理 and from the main window, and opens in the
// designer like any template.
namespace EntryLabels {

inline constexpr int kAcross = 2;
inline constexpr int kDown = 4;

ReportTemplate create();
// The template file's name in the program's documents folder.
QString fileName();
// The file's path there; written from create() when there is none yet.
QString ensureFile(const QString& documentsFolder);

} // namespace EntryLabels
