/*
 * Describes a list view to assistive tools as a one-column table whose cells are its rows. A
 * factory makes a ListAccessible for a list view, which creates ListRowAccessible objects on
 * demand, registers them with Qt and remembers their ids by row until the model changes or the
 * list interface goes away. A row holds just its view and row number and looks its model index up
 * again on each query, so it answers from the model's present state. Selection comes from the
 * view's selection model, or from the selector's current item while a drop-down list is hidden.
 */
#include "ui/qt/list_accessible.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "ui/qt/selector_accessible.h"

namespace tallyfix {
namespace {

// A null result tells Qt that this factory does not serve the object under that class name, so it
// tries elsewhere. For a TFileListBox, the name of its own class matches and the name QListView
// does not.
QAccessibleInterface* MakeListAccessible(const QString& class_name, QObject* object) {
  auto* view = qobject_cast<QListView*>(object);
  // Asked for the view's own class first: it is ours before Qt's.
  if (view == nullptr || class_name != QLatin1String(object->metaObject()->className())) {
    return nullptr;
  }
  return new ListAccessible(view);
}

bool TakesManyRows(const QAbstractItemView& view) {
  return view.selectionMode() == QAbstractItemView::ExtendedSelection ||
         view.selectionMode() == QAbstractItemView::MultiSelection;
}

// A closed selector's list marks no row of its own: its selected row is the
// selector's current item.
bool RowSelected(const QAbstractItemView& view, const QModelIndex& index) {
  const QComboBox* selector = SelectorOfList(view);
  if (selector != nullptr && !view.isVisible()) return index.row() == selector->currentIndex();
  return view.selectionModel()->isSelected(index);
}

}  // namespace

ListAccessible::ListAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}

ListAccessible::~ListAccessible() { ForgetRows(); }

void* ListAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The pointer leaves as void*, so it must first be cast to the table base; with two base
  // classes, this itself could point at the wrong subobject.
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ListAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.multiSelectable = TakesManyRows(*View());
  return state;
}

int ListAccessible::childCount() const { return rowCount(); }

QAccessibleInterface* ListAccessible::child(int index) const {
  if (index < 0 || index >= rowCount()) return nullptr;
  const auto found = rows_.constFind(index);
  // An id seen before gives back the same interface, so a tool that asks twice for row 3 gets one
  // object.
  if (found != rows_.constEnd()) return QAccessible::accessibleInterface(*found);
  auto* row = new ListRowAccessible(View(), index);
  rows_.insert(index, QAccessible::registerAccessibleInterface(row));
  return row;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr) return -1;
  // tableCellInterface is not const, hence the cast. Comparing the table's object with the view
  // turns away rows of other lists.
  auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
  if (cell == nullptr || cell->table() == nullptr || cell->table()->object() != View()) return -1;
  return cell->rowIndex();
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const {
  // Tools give screen coordinates, while indexAt expects the viewport's.
  const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
  return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const {
  const QModelIndex current = View()->currentIndex();
  return View()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

QAccessibleInterface* ListAccessible::caption() const { return nullptr; }

QAccessibleInterface* ListAccessible::summary() const { return nullptr; }

QAccessibleInterface* ListAccessible::cellAt(int row, int column) const {
  return column == 0 ? child(row) : nullptr;
}

int ListAccessible::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface*> ListAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  for (const int row : selectedRows()) cells.append(child(row));
  return cells;
}

QString ListAccessible::columnDescription(int) const { return {}; }

QString ListAccessible::rowDescription(int) const { return {}; }

int ListAccessible::selectedColumnCount() const { return 0; }

int ListAccessible::selectedRowCount() const { return static_cast<int>(selectedRows().size()); }

int ListAccessible::columnCount() const { return 1; }

int ListAccessible::rowCount() const {
  return View()->model() == nullptr ? 0 : View()->model()->rowCount(View()->rootIndex());
}

QList<int> ListAccessible::selectedColumns() const { return {}; }

QList<int> ListAccessible::selectedRows() const {
  QList<int> rows;
  if (const QComboBox* selector = SelectorOfList(*View());
      selector != nullptr && !View()->isVisible()) {
    // A selector with nothing chosen has index -1, which yields an empty list.
    if (selector->currentIndex() >= 0) rows.append(selector->currentIndex());
    return rows;
  }
  for (const QModelIndex& index : View()->selectionModel()->selectedRows()) {
    rows.append(index.row());
  }
  // The selection model gives rows in the order of its ranges, so choosing row 5 and then row 2
  // could yield 5, 2; sorting gives 2, 5.
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool ListAccessible::isColumnSelected(int) const { return false; }

bool ListAccessible::isRowSelected(int row) const {
  const QModelIndex index = View()->model()->index(row, 0, View()->rootIndex());
  return index.isValid() && RowSelected(*View(), index);
}

bool ListAccessible::selectRow(int row) {
  const QModelIndex index = View()->model()->index(row, 0, View()->rootIndex());
  // Fails for a row outside the model and for a view that permits no selection.
  if (!index.isValid() || View()->selectionMode() == QAbstractItemView::NoSelection) return false;
  // Where many rows may be selected, the row joins the others; in the remaining modes it replaces
  // the selection.
  View()->selectionModel()->select(
      index,
      (TakesManyRows(*View()) ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
          QItemSelectionModel::Rows);
  return true;
}

bool ListAccessible::selectColumn(int) { return false; }

// A list of one selected row keeps it.
bool ListAccessible::unselectRow(int row) {
  const QModelIndex index = View()->model()->index(row, 0, View()->rootIndex());
  if (!index.isValid() || !TakesManyRows(*View())) return false;
  View()->selectionModel()->select(index,
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  return true;
}

bool ListAccessible::unselectColumn(int) { return false; }

// Row interfaces are keyed by row number, which an insertion or removal can shift, so all of them
// go, whatever the change.
void ListAccessible::modelChange(QAccessibleTableModelChangeEvent*) { ForgetRows(); }

QListView* ListAccessible::View() const { return static_cast<QListView*>(widget()); }

void ListAccessible::ForgetRows() {
  // Emptying rows_ before the deletions keeps deleted ids from being found there while they run.
  const QHash<int, QAccessible::Id> rows = std::exchange(rows_, {});
  for (const QAccessible::Id id : rows) QAccessible::deleteAccessibleInterface(id);
}

ListRowAccessible::ListRowAccessible(QListView* view, int row) : view_(view), row_(row) {}

bool ListRowAccessible::isValid() const { return Index().isValid(); }

// A row has no QObject behind it; Qt reaches it through the registered id.
QObject* ListRowAccessible::object() const { return nullptr; }

QWindow* ListRowAccessible::window() const {
  // view_ is a QPointer and turns null once the view is destroyed, while a tool may still hold the
  // row.
  return view_ == nullptr ? nullptr : view_->window()->windowHandle();
}

void* ListRowAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableCellInterface) {
    return static_cast<QAccessibleTableCellInterface*>(this);
  }
  return nullptr;
}

QAccessibleInterface* ListRowAccessible::childAt(int, int) const { return nullptr; }

QAccessibleInterface* ListRowAccessible::parent() const {
  return QAccessible::queryAccessibleInterface(view_);
}

QAccessibleInterface* ListRowAccessible::child(int) const { return nullptr; }

int ListRowAccessible::childCount() const { return 0; }

int ListRowAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }

QString ListRowAccessible::text(QAccessible::Text t) const {
  const QModelIndex index = Index();
  if (!index.isValid()) return {};
  switch (t) {
    case QAccessible::Name: {
      // A model's accessible text wins when there is one; otherwise the display text is the name.
      const QString spoken = index.data(Qt::AccessibleTextRole).toString();
      return spoken.isEmpty() ? index.data(Qt::DisplayRole).toString() : spoken;
    }
    case QAccessible::Description: return index.data(Qt::AccessibleDescriptionRole).toString();
    default: return {};
  }
}

void ListRowAccessible::setText(QAccessible::Text, const QString&) {}

QRect ListRowAccessible::rect() const {
  const QModelIndex index = Index();
  if (!index.isValid()) return {};
  const QRect local = view_->visualRect(index);
  return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ListRowAccessible::role() const { return QAccessible::ListItem; }

QAccessible::State ListRowAccessible::state() const {
  QAccessible::State state;
  const QModelIndex index = Index();
  if (!index.isValid()) {
    state.invalid = true;
    return state;
  }
  const QRect shown(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
  // A row scrolled out of the viewport is reported invisible, as is each row of a hidden view.
  state.invisible = !view_->isVisible() || !shown.intersects(rect());
  state.disabled = !(index.flags() & Qt::ItemIsEnabled) || !view_->isEnabled();
  state.selectable = (index.flags() & Qt::ItemIsSelectable) != 0;
  state.focusable = state.selectable;
  state.selected = RowSelected(*view_, index);
  // The current index outlives the loss of focus, so the view's focus is checked too.
  state.focused = view_->hasFocus() && view_->currentIndex() == index;
  return state;
}

bool ListRowAccessible::isSelected() const {
  const QModelIndex index = Index();
  return index.isValid() && RowSelected(*view_, index);
}

QList<QAccessibleInterface*> ListRowAccessible::columnHeaderCells() const { return {}; }

QList<QAccessibleInterface*> ListRowAccessible::rowHeaderCells() const { return {}; }

int ListRowAccessible::columnIndex() const { return 0; }

int ListRowAccessible::rowIndex() const { return row_; }

int ListRowAccessible::columnExtent() const { return 1; }

int ListRowAccessible::rowExtent() const { return 1; }

QAccessibleInterface* ListRowAccessible::table() const { return parent(); }

QModelIndex ListRowAccessible::Index() const {
  if (view_ == nullptr || view_->model() == nullptr) return {};
  // A row number past the model's end gives an invalid index, on which text, rect and state return
  // empty or invalid results.
  return view_->model()->index(row_, 0, view_->rootIndex());
}

void InstallListAccessible() {
  // A function-local static is initialised once, so later calls skip the lambda and the factory is
  // installed a single time.
  [[maybe_unused]] static const bool kInstalled = [] {
    QAccessible::installFactory(&MakeListAccessible);
    return true;
  }();
}

}  // namespace tallyfix
