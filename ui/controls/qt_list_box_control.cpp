#include "qt_list_box_control.h"

#include <QTreeWidget>

namespace olv::ui {

std::string QtListBoxControl::Name() const
{
    return list_.objectName().toStdString();
}

std::string QtListBoxControl::Text() const
{
    const QList<QTreeWidgetItem*> selected = list_.selectedItems();
    return selected.isEmpty() ? std::string() : selected.first()->text(0).toStdString();
}

int QtListBoxControl::RowCount() const
{
    return list_.topLevelItemCount();
}

int QtListBoxControl::ColumnCount() const
{
    return list_.columnCount();
}

std::string QtListBoxControl::Cell(int row, int column) const
{
    const QTreeWidgetItem* item = list_.topLevelItem(row);
    return item ? item->text(column).toStdString() : std::string();
}

int QtListBoxControl::AddRow()
{
    list_.addTopLevelItem(new QTreeWidgetItem(&list_)); // the list takes ownership
    return list_.topLevelItemCount() - 1;
}

void QtListBoxControl::SetCell(int row, int column, const std::string& text)
{
    if (QTreeWidgetItem* item = list_.topLevelItem(row))
        item->setText(column, QString::fromStdString(text));
}

void QtListBoxControl::SelectRow(int row)
{
    if (QTreeWidgetItem* item = list_.topLevelItem(row)) {
        list_.clearSelection();
        list_.setCurrentItem(item);
        item->setSelected(true);
    }
}

} // namespace olv::ui
