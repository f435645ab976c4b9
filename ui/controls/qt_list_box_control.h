// A list box with one or more columns (a flat QTreeWidget), as the property-list library
// stores it: rows, cells and the selected row.
#pragma once

#include "olvander/plist/control_interfaces.h"

class QTreeWidget;

namespace olv::ui {

class QtListBoxControl : public ListBoxControl {
public:
    // `index` is the list box's place in a control array; 0 for one that stands alone.
    explicit QtListBoxControl(QTreeWidget& list, int index = 0)
        : list_(list)
        , index_(index)
    {
    }

    std::string Name() const override;
    int Index() const override { return index_; }
    std::string Text() const override;
    int RowCount() const override;
    int ColumnCount() const override;
    std::string Cell(int row, int column) const override;
    int AddRow() override;
    void SetCell(int row, int column, const std::string& text) override;
    void SelectRow(int row) override;

private:
    QTreeWidget& list_;
    int index_;
};

} // namespace olv::ui
