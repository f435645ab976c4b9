// A pop-up menu (a non-editable QComboBox), as the property-list library stores it: the
// items and the selected one.
#pragma once

#include "olvander/plist/control_interfaces.h"

class QComboBox;

namespace olv::ui {

class QtPopupControl : public PopupControl {
public:
    // `index` is the menu's place in a control array; 0 for one that stands alone.
    explicit QtPopupControl(QComboBox& menu, int index = 0)
        : menu_(menu)
        , index_(index)
    {
    }

    std::string Name() const override;
    int Index() const override { return index_; }
    std::string Text() const override;
    int ItemCount() const override;
    std::string ItemText(int item) const override;
    void AddItem(const std::string& text) override;
    void SelectItem(int item) override;

private:
    QComboBox& menu_;
    int index_;
};

} // namespace olv::ui
