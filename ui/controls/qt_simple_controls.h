// Edit fields, text fields, static texts, check boxes and radio buttons, as the
// property-list library stores them: under the widget's object name.
#pragma once

#include "olvander/plist/control_interfaces.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace olv::ui {

// A text field: one line of text.
class QtLineEditControl : public TextControl {
public:
    explicit QtLineEditControl(QLineEdit& field)
        : field_(field)
    {
    }
    std::string Name() const override;
    std::string Text() const override;
    void SetText(const std::string& text) override;

private:
    QLineEdit& field_;
};

// An edit field: text of any number of lines.
class QtPlainTextEditControl : public TextControl {
public:
    explicit QtPlainTextEditControl(QPlainTextEdit& field)
        : field_(field)
    {
    }
    std::string Name() const override;
    std::string Text() const override;
    void SetText(const std::string& text) override;

private:
    QPlainTextEdit& field_;
};

// A static text: its caption.
class QtLabelControl : public TextControl {
public:
    explicit QtLabelControl(QLabel& label)
        : label_(label)
    {
    }
    std::string Name() const override;
    std::string Text() const override;
    void SetText(const std::string& text) override;

private:
    QLabel& label_;
};

// A check box or a radio button: whether it is checked.
class QtCheckableControl : public ValueControl {
public:
    explicit QtCheckableControl(QAbstractButton& button)
        : button_(button)
    {
    }
    std::string Name() const override;
    bool Value() const override;
    void SetValue(bool value) override;

private:
    QAbstractButton& button_;
};

} // namespace olv::ui
