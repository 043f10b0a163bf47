// TDirectoryListBox: the directory list, the levels of the shown directory D
// and its subdirectories.
#ifndef TALLYFIX_UI_QT_DIRECTORY_LIST_BOX_H_
#define TALLYFIX_UI_QT_DIRECTORY_LIST_BOX_H_

#include <QListView>
#include <functional>
#include <string>

class QKeyEvent;
class QMouseEvent;

namespace tallyfix {

class DirectoryRowsModel;
class ShownDirectory;

class TDirectoryListBox : public QListView {
  Q_OBJECT

 public:
  // Stands on directory, which must outlive it.
  explicit TDirectoryListBox(ShownDirectory& directory, QWidget* parent = nullptr);

  // D, the shown directory.
  const std::string& Directory() const;
  // Enters the drive's current directory unless D lies on it; throws InOutError.
  void SetDrive(const std::string& drive);
  // Reads the rows again for D, then raises the change event.
  void Rebuild();
  // What a double-click or Enter on the row does; throws InOutError.
  void OpenRow(int row);
  // Raised after D changed and after a rebuild.
  void SetOnChange(std::function<void()> on_change);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildRows();
  void RaiseChange();

  DirectoryRowsModel* rows_;
  ShownDirectory& directory_;
  std::function<void()> on_change_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_DIRECTORY_LIST_BOX_H_
