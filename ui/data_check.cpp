/*
 * Turns the state of the DATA folder into a verdict with its message, then into a go or stop
 * answer for start-up. CheckDataFolder only inspects and words the result; ConfirmDataFolder calls
 * it and blocks on a message box when there is a problem, so it needs a running QApplication.
 */
#include "ui/data_check.h"

#include <QMessageBox>
#include <QStringList>

namespace ondri {

namespace {

QString PathText(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

DataCheck CheckDataFolder(const DataFolder& folder) {
  DataCheck check;
  if (!folder.Exists()) {
    check.problem = DataProblem::kMissingFolder;
    check.message =
        QStringLiteral(
            "Ondri cannot start: its data folder is missing.\n\n"
            "It looked for the folder here:\n%1\n\n"
            "Name a folder that holds Ondri's knowledge files with --data "
            "DIR or ONDRI_DATA, or start Ondri without either to use its "
            "usual folder.")
            .arg(PathText(folder.dir()));
    return check;
  }
  const std::vector<DataFile> missing = folder.MissingFiles();
  if (missing.empty()) return check;
  QStringList names;
  for (DataFile file : missing) {
    const std::string_view name = FileName(file);
    names << QString::fromUtf8(name.data(),
                               static_cast<qsizetype>(name.size()));
  }
  check.problem = DataProblem::kMissingFiles;
  // Both values go into one arg() call, which fills %1 and %2 in a single pass; with chained
  // calls, a "%2" inside a file name would be replaced too.
  check.message =
      QStringLiteral(
          "These knowledge files are missing from the DATA folder, or are "
          "not regular files:\n%1\n\n"
          "Ondri looked for them in:\n%2\n\n"
          "Ondri starts anyway and treats each of them as an empty file.")
          .arg(names.join(QLatin1Char('\n')), PathText(folder.dir()));
  return check;
}

bool ConfirmDataFolder(const DataFolder& folder, QWidget* parent) {
  const DataCheck check = CheckDataFolder(folder);
  switch (check.problem) {
    case DataProblem::kNone:
      return true;
    case DataProblem::kMissingFiles:
      QMessageBox::warning(parent, QStringLiteral("Ondri"), check.message);
      return true;
    case DataProblem::kMissingFolder:
      QMessageBox::critical(parent, QStringLiteral("Ondri"), check.message);
      return false;
  }
  // Reached only if the problem holds a value outside the enum; the answer is then to stop.
  return false;
}

}  // namespace ondri
