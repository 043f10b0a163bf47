// TDriveComboBox: the drive selector.
#ifndef TALLYFIX_UI_QT_DRIVE_COMBO_BOX_H_
#define TALLYFIX_UI_QT_DRIVE_COMBO_BOX_H_

#include <QComboBox>
#include <functional>
#include <string>

#include "platform/drives.h"
#include "ui/core/drive_rows.h"

class QPaintEvent;
class QShowEvent;

namespace tallyfix {

class ShownDirectory;

// One row per drive, built once when its window is created.
class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Its drive starts as the drive of the shown directory; its rows are the
  // drives of the shown directory's source.
  explicit TDriveComboBox(const ShownDirectory& directory, QWidget* parent = nullptr);

  // The selected drive's mount point.
  const std::string& Drive() const;
  // Raised on window creation and on the user's selection of a row.
  void SetOnChange(std::function<void()> on_change);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateRows();
  void PickRow(int row);
  void RaiseChange();

  const ShownDirectory& directory_;
  const platform::DriveSource& source_;
  DriveSelection selection_;
  bool created_ = false;
  std::function<void()> on_change_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_DRIVE_COMBO_BOX_H_
