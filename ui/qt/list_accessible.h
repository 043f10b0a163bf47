// ListAccessible: how assistive tools see a list view and its rows: whether
// it takes many rows, which rows are selected, and the focused row.
#ifndef TALLYFIX_UI_QT_LIST_ACCESSIBLE_H_
#define TALLYFIX_UI_QT_LIST_ACCESSIBLE_H_

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>

class QListView;
class QWindow;

namespace tallyfix {

// Qt's own interface reports a list's current row as focused while the list
// has no focus, and never says that a list takes many rows; each row here
// reports focus only while its list has it.
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ListAccessible(QListView* view);
  ~ListAccessible() override;

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  // The rows are its children, and nothing else.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // QAccessibleTableInterface: one column, a cell per row.
  QAccessibleInterface* caption() const override;
  QAccessibleInterface* summary() const override;
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override;
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int column) override;
  bool unselectRow(int row) override;
  bool unselectColumn(int column) override;
  // Rows that moved are made anew when next asked for.
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

 private:
  QListView* View() const;
  void ForgetRows();

  // The interfaces made so far, by row.
  mutable QHash<int, QAccessible::Id> rows_;
};

// One row of a list view.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  ListRowAccessible(QListView* view, int row);

  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;

  // QAccessibleTableCellInterface
  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override;
  int rowIndex() const override;
  int columnExtent() const override;
  int rowExtent() const override;
  QAccessibleInterface* table() const override;

 private:
  QModelIndex Index() const;

  QPointer<QListView> view_;
  int row_;
};

// Makes Qt's accessibility use ListAccessible for every list view, its own
// and the selectors' drop-down lists; installing it again does nothing.
void InstallListAccessible();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_LIST_ACCESSIBLE_H_
