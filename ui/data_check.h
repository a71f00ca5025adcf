// The start-up check of the DATA folder: the program cannot run without the
// folder and warns about each knowledge file it would read that is missing.
#ifndef ONDRI_UI_DATA_CHECK_H_
#define ONDRI_UI_DATA_CHECK_H_

#include <QString>

#include "knowledge/data_folder.h"

class QWidget;

namespace ondri {

enum class DataProblem {
  kNone,
  kMissingFiles,   // the folder is there, some files are not: go on
  kMissingFolder,  // nothing to run on: stop
};

struct DataCheck {
  DataProblem problem = DataProblem::kNone;
  // What is missing and where the program looked; empty when nothing is.
  QString message;
};

DataCheck CheckDataFolder(const DataFolder& folder);

// Runs the check and shows its message box when something is missing.
// False when the program must end.
bool ConfirmDataFolder(const DataFolder& folder, QWidget* parent = nullptr);

}  // namespace ondri

#endif  // ONDRI_UI_DATA_CHECK_H_
