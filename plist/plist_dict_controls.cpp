// Control-state persistence: windows, list boxes, pop-up menus, simple controls and lists of
// strings stored in a node in fixed layouts, and put back into the controls.
//
// A Get that finds nothing stored stores the control's present state first, so the first
// restore leaves the control as it is. A Get that finds something of the wrong type records
// the mismatch; a check box or radio button then ends unchecked, as the Boolean getter reads
// it, and a list is replaced by an empty one, while a text, a window or a list box keeps what
// it has rather than lose it to a value that is not one.
#include "olvander/plist/plist_dict.h"

#include "olvander/plist/control_interfaces.h"
#include "plist_messages.h"
#include "plist_text.h"

#include <algorithm>
#include <vector>

namespace olv {
namespace {

constexpr std::string_view kWindowName = "windowName";
constexpr std::string_view kWindowPos = "WindowPos";
constexpr std::string_view kDefault = "default";
constexpr std::string_view kElements = "elements";

std::string ControlKey(const IndexedControl& control)
{
    return control.Name() + "." + std::to_string(control.Index());
}

// The texts of a stored row: a string is a row of one cell, an array a row of its cells.
std::vector<std::string> RowCells(const plistDict::Entry& row)
{
    std::vector<std::string> cells;
    if (!row.isContainer()) {
        cells.push_back(row.value());
    } else if (row.child()) {
        const plistDict& columns = *row.child();
        for (int32_t j = 0; j < columns.count(); ++j) {
            const plistDict::Entry& cell = columns.EntryAt(j);
            cells.push_back(cell.isContainer() ? std::string() : cell.value());
        }
    }
    return cells;
}

// Whether a stored text reads as a number: the integer getter takes the number it begins with.
bool StartsWithNumber(std::string_view text)
{
    size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos)
        return false;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    if (at < text.size() && text[at] == '.')
        ++at;
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// A window number as the integer getter reads it, so one kept as a string ("100") counts. A
// missing number takes (and stores) the window's own, so a partly stored frame never shrinks
// the window to nothing; so does a value that is no number (a date, a container, a text
// without digits), and `refused` keeps the first such refusal to be recorded.
int RestoreInteger(plistDict& pos, std::string_view key, int present, std::string& refused)
{
    const plistDict::Entry* entry = pos.Find(key);
    if (!entry)
        return pos.GetInteger(key, present);
    std::string why;
    if (entry->isContainer()) {
        why = plistmessage::Format(plistmessage::kIllegalType, { key, entry->type() });
    } else if (entry->kind() == plistDict::Kind::Date
        || (entry->kind() != plistDict::Kind::Integer && entry->kind() != plistDict::Kind::Real
            && !StartsWithNumber(entry->value()))) {
        why = plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() });
    }
    if (why.empty())
        return pos.GetInteger(key);
    if (refused.empty())
        refused = std::move(why);
    return present;
}

// The stored rows or items; nil when none are stored, or (recorded) when "elements" is no array.
const plistDict* StoredElements(plistDict& node)
{
    const plistDict::Entry* entry = node.Find(kElements);
    if (!entry)
        return nullptr;
    if (entry->kind() != plistDict::Kind::Array) {
        node.SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { kElements, entry->type() }));
        return nullptr;
    }
    return entry->child();
}

void RestoreText(plistDict& node, TextControl& control)
{
    const std::string name = control.Name();
    const plistDict::Entry* entry = node.Find(name);
    const bool usable = !entry || !entry->isContainer();
    std::string text = node.GetString(name, control.Text()); // records why when it is not usable
    if (usable)
        control.SetText(text);
}

void RestoreValue(plistDict& node, ValueControl& control)
{
    // A value of another type reads as false, with the mismatch recorded.
    control.SetValue(node.GetBoolean(control.Name(), control.Value()));
}

void StoreListbox(plistDict& node, const ListBoxControl& listBox)
{
    node.SetString(kDefault, listBox.Text());
    node.AddArray(kElements);
    plistDict& elements = *node.child(kElements);
    const int columns = listBox.ColumnCount();
    for (int row = 0; row < listBox.RowCount(); ++row) {
        if (columns < 2) {
            elements.AppendString(listBox.Cell(row, 0));
            continue;
        }
        elements.AppendArray();
        plistDict& cells = *elements.index(elements.indexOf());
        for (int column = 0; column < columns; ++column)
            cells.AppendString(listBox.Cell(row, column));
    }
}

void StorePopup(plistDict& node, const PopupControl& popup)
{
    node.SetString(kDefault, popup.Text());
    node.AddArray(kElements);
    plistDict& elements = *node.child(kElements);
    for (int item = 0; item < popup.ItemCount(); ++item)
        elements.AppendString(popup.ItemText(item));
}

// The range of `list` to store: a start beyond the end starts at 0 (as does a negative one), an
// end beyond the end stops at the last element.
std::pair<int32_t, int32_t> ListRange(const std::vector<std::string>& list, int32_t first, int32_t last)
{
    const int32_t lastIndex = static_cast<int32_t>(list.size()) - 1;
    if (first > lastIndex || first < 0)
        first = 0;
    if (last > lastIndex)
        last = lastIndex;
    return { first, last };
}

} // namespace

// The node of a dict entry `key`, made when absent; nil, with the mismatch recorded, when the
// key holds anything but a dict.
plistDict* plistDict::DictEntry(std::string_view key)
{
    if (const Entry* entry = Find(key); entry && entry->kind() != Kind::Dict) {
        SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() }));
        return nullptr;
    }
    plistDict* node = child(key);
    bool created = false;
    if (node && Exists(key)) // an array's key that is no position finds nothing
        SetMark(EntryFor(key, created), false);
    return node;
}

// ---- Windows

void plistDict::SetWindow(std::string_view key, const WindowControl& window)
{
    if (plistDict* node = DictEntry(key))
        node->StoreWindow(window);
}

void plistDict::StoreWindow(const WindowControl& window)
{
    SetString(kWindowName, window.Title());
    plistDict* pos = DictEntry(kWindowPos);
    if (!pos)
        return;
    const WindowControl::Frame frame = window.Geometry();
    pos->SetInteger("left", frame.left);
    pos->SetInteger("top", frame.top);
    pos->SetInteger("width", frame.width);
    pos->SetInteger("height", frame.height);
}

void plistDict::GetWindow(std::string_view key, WindowControl& window)
{
    if (!Exists(key))
        SetWindow(key, window);
    plistDict* node = DictEntry(key);
    if (!node)
        return;
    std::string refused;
    std::string title = window.Title();
    if (const Entry* named = node->Find(kWindowName); named && named->isContainer()) {
        refused = plistmessage::Format(plistmessage::kIllegalType, { kWindowName, named->type() });
    } else {
        title = node->GetString(kWindowName, title);
    }
    WindowControl::Frame frame = window.Geometry();
    plistDict* pos = node->DictEntry(kWindowPos);
    if (pos) {
        frame.left = RestoreInteger(*pos, "left", frame.left, refused);
        frame.top = RestoreInteger(*pos, "top", frame.top, refused);
        frame.width = RestoreInteger(*pos, "width", frame.width, refused);
        frame.height = RestoreInteger(*pos, "height", frame.height, refused);
    }
    // Reading the values that followed cleared the error state; the refusal is what the caller
    // learns.
    if (!refused.empty())
        node->SetError(true, refused);
    window.SetTitle(title);
    window.SetGeometry(frame);
}

void plistDict::AppendWindow(const WindowControl& window)
{
    if (plistDict* node = AppendedDict())
        node->StoreWindow(window);
}

// ---- List boxes and pop-up menus

// The node of a control stored under `key`, emptied of what an earlier store left there.
plistDict& plistDict::ReplaceChild(std::string_view key)
{
    if (Exists(key))
        Remove(key);
    AddChild(key);
    return *child(key);
}

// A new dict element at the end of this array; nil (recorded) when this node is no array.
plistDict* plistDict::AppendedDict()
{
    if (!CheckArray())
        return nullptr;
    AppendDict();
    return index(indexOf_);
}

// Hands every row stored under `key` to `addRow`, which adds it to the control and returns its
// number; the result is the number of the row the stored selection names, or -1. With nothing
// stored, `storePresent` stores the control as it is instead.
int plistDict::RestoreRows(const std::string& key, const std::function<void()>& storePresent,
    const std::function<int(const std::vector<std::string>& cells)>& addRow)
{
    if (!Exists(key)) {
        // Stored from the control itself: reading it back would add every row a second time.
        storePresent();
        return -1;
    }
    plistDict* node = DictEntry(key);
    const plistDict* elements = node ? StoredElements(*node) : nullptr;
    if (!elements)
        return -1;
    const std::string selected = node->GetString(kDefault);
    int selectRow = -1;
    for (int32_t i = 0; i < elements->count(); ++i) {
        const std::vector<std::string> cells = RowCells(elements->EntryAt(i));
        const int row = addRow(cells);
        // A row is named by its first cell, whatever the number of columns; the empty text
        // names no row (nothing was selected).
        if (!selected.empty() && !cells.empty() && plisttext::EqualsIgnoringCase(cells.front(), selected))
            selectRow = row;
    }
    return selectRow;
}

void plistDict::SetListbox(const ListBoxControl& listBox)
{
    StoreListbox(ReplaceChild(ControlKey(listBox)), listBox);
}

void plistDict::GetListbox(ListBoxControl& listBox, bool select)
{
    const int selectRow = RestoreRows(
        ControlKey(listBox), [&] { SetListbox(listBox); },
        [&listBox](const std::vector<std::string>& cells) {
            const int columns = std::max(listBox.ColumnCount(), 1);
            // Cells go into the row just added, so rows already in the list box keep theirs.
            const int row = listBox.AddRow();
            for (size_t j = 0; j < cells.size() && static_cast<int>(j) < columns; ++j)
                listBox.SetCell(row, static_cast<int>(j), cells[j]);
            return row;
        });
    if (select && selectRow >= 0)
        listBox.SelectRow(selectRow);
}

void plistDict::AppendListbox(const ListBoxControl& listBox)
{
    // The stored form becomes the next element: a key that is not a number would break the
    // array's numbering, and the element be lost when the file is read again.
    if (plistDict* node = AppendedDict())
        StoreListbox(*node, listBox);
}

void plistDict::SetPopup(const PopupControl& popup)
{
    StorePopup(ReplaceChild(ControlKey(popup)), popup);
}

void plistDict::GetPopup(PopupControl& popup, bool select)
{
    int next = -1;
    const int selectItem = RestoreRows(
        ControlKey(popup), [&] { SetPopup(popup); },
        [&popup, &next](const std::vector<std::string>& cells) {
            if (next < 0)
                next = popup.ItemCount();
            popup.AddItem(cells.empty() ? std::string() : cells.front());
            return next++;
        });
    if (select && selectItem >= 0)
        popup.SelectItem(selectItem);
}

void plistDict::AppendPopup(const PopupControl& popup)
{
    if (plistDict* node = AppendedDict())
        StorePopup(*node, popup);
}

// ---- Simple controls: a value under the control's name

void plistDict::SetEditField(const TextControl& field)
{
    SetString(field.Name(), field.Text());
}
void plistDict::GetEditField(TextControl& field)
{
    RestoreText(*this, field);
}
void plistDict::SetTextField(const TextControl& field)
{
    SetString(field.Name(), field.Text());
}
void plistDict::GetTextField(TextControl& field)
{
    RestoreText(*this, field);
}
void plistDict::SetStaticText(const TextControl& text)
{
    SetString(text.Name(), text.Text());
}
void plistDict::GetStaticText(TextControl& text)
{
    RestoreText(*this, text);
}
void plistDict::SetCheckbox(const ValueControl& box)
{
    SetBoolean(box.Name(), box.Value());
}
void plistDict::GetCheckbox(ValueControl& box)
{
    RestoreValue(*this, box);
}
void plistDict::SetRadio(const ValueControl& button)
{
    SetBoolean(button.Name(), button.Value());
}
void plistDict::GetRadio(ValueControl& button)
{
    RestoreValue(*this, button);
}

// ---- Lists of strings

void plistDict::SetList(
    std::string_view key, const std::vector<std::string>& list, int32_t first, int32_t last)
{
    if (Exists(key))
        Remove(key);
    const auto [from, to] = ListRange(list, first, last);
    if (!AddArray(key))
        return;
    plistDict& array = *child(key);
    for (int32_t i = from; i <= to; ++i)
        array.AppendString(list[static_cast<size_t>(i)]);
}

void plistDict::GetList(std::string_view key, std::vector<std::string>& list, int32_t base)
{
    // The caller's list is always replaced: by what is stored, by nothing when nothing is (the
    // node is not changed), or by nothing with the mismatch recorded when the key holds no array.
    std::vector<std::string> result;
    if (base != 0)
        result.emplace_back();
    if (const Entry* entry = Find(key); entry && entry->kind() != Kind::Array) {
        SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() }));
    } else if (entry) {
        const plistDict& array = *entry->child();
        result.reserve(result.size() + array.entries_.size());
        for (const Entry& element : array.entries_)
            result.push_back(element.isContainer() ? std::string() : std::string(element.value()));
    }
    list = std::move(result);
}

void plistDict::AppendList(const std::vector<std::string>& list, int32_t first, int32_t last)
{
    if (!CheckArray())
        return;
    const auto [from, to] = ListRange(list, first, last);
    AppendArray();
    plistDict& array = *index(indexOf_);
    for (int32_t i = from; i <= to; ++i)
        array.AppendString(list[static_cast<size_t>(i)]);
}

void plistDict::SetStyledText(std::string_view, const TextControl&)
{
    // Styled text has no stored form and no Get to restore it: nothing is stored, so the
    // node is never filled with a form that nothing can read back.
}

} // namespace olv
