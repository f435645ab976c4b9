// The window and controls whose state a property-list tree stores and restores. The library
// sees them only through these interfaces; the program implements them for its widgets.
#pragma once

#include <string>

namespace olv {

class WindowControl {
public:
    struct Frame {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Frame& other) const
        {
            return left == other.left && top == other.top && width == other.width && height == other.height;
        }
    };

    virtual ~WindowControl() = default;
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Position and size of the window's content area, in screen coordinates.
    virtual Frame Geometry() const = 0;
    virtual void SetGeometry(const Frame& frame) = 0;
};

// A control known by its name in the window.
class NamedControl {
public:
    virtual ~NamedControl() = default;
    virtual std::string Name() const = 0;
};

// Edit fields, text fields and static texts: their text or caption.
class TextControl : public NamedControl {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// Check boxes and radio buttons: whether they are on.
class ValueControl : public NamedControl {
public:
    virtual bool Value() const = 0;
    virtual void SetValue(bool value) = 0;
};

// List boxes and pop-up menus are stored under their name and their index in a control array.
class IndexedControl : public NamedControl {
public:
    // The index in the control array; controls outside an array answer 0.
    virtual int Index() const = 0;
};

class ListBoxControl : public IndexedControl {
public:
    // The first cell of the selected row; empty when no row is selected.
    virtual std::string Text() const = 0;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual std::string Cell(int row, int column) const = 0;
    // Adds an empty row after the last one and returns its number.
    virtual int AddRow() = 0;
    virtual void SetCell(int row, int column, const std::string& text) = 0;
    virtual void SelectRow(int row) = 0;
};

class PopupControl : public IndexedControl {
public:
    // The selected item's text; empty when none is selected.
    virtual std::string Text() const = 0;
    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int item) const = 0;
    virtual void AddItem(const std::string& text) = 0;
    virtual void SelectItem(int item) = 0;
};

} // namespace olv
