#include "app/files/project_file_dialog.h"

#include <final/final.h>

#include <sys/stat.h>
#include <memory>

#include "ui/out_of_memory.h"
#include "ui/typed_replacement.h"
#include "ui/visible_text.h"
#include "ui/window_menu.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isEnter(finalcut::FKey key) {
    return key == finalcut::FKey::Return || key == finalcut::FKey::Enter;
}

class ProjectFileDialog final : public finalcut::FFileDialog {
public:
    ProjectFileDialog(FileDialogKind kind, const std::string& title, const std::string& folder,
                      const std::string& wildcard)
        : finalcut::FFileDialog(finalcut::FString{folder}, finalcut::FString{wildcard},
                                kind == FileDialogKind::Save ? DialogType::Save : DialogType::Open,
                                finalcut::FWidget::getMainWidget()) {
        setText(finalcut::FString{title});
        withoutWindowMenu(*this);
        nameLine_ = findChild<finalcut::FLineEdit>();
        list_ = findChild<finalcut::FListBox>();
        if (!nameLine_ || !list_) return;
        nameLine_->setLabelText("File&Name:");
        // After the framework's own callbacks, which change the folder and the name.
        nameLine_->addCallback("activate", [this] { showNamesVisibly(); });
        for (const char* signal : {"row-changed", "clicked"})
            list_->addCallback(signal, [this] { showNamesVisibly(); });
        if (auto* hidden = findChild<finalcut::FCheckBox>())
            hidden->addCallback("toggled", [this] { showNamesVisibly(); });
        showNamesVisibly();
    }

    std::optional<DialogChoice> run() {
        if (!nameLine_ || !list_ || exec() != ResultCode::Accept) return std::nullopt;
        return DialogChoice{getPath().toString(), typedName()};
    }

private:
    template <typename Widget>
    Widget* findChild() const {
        for (auto* child : getChildren())
            if (auto* widget = dynamic_cast<Widget*>(child)) return widget;
        return nullptr;
    }

    // The framework shows the folder (the list's title) and a picked or proposed name as
    // they are, controls and all, and the names listed with pictures for the C0 controls,
    // which a terminal that is not UTF-8 gets as the controls themselves. The name line then
    // shows the name made visible and stands for the name itself until the operator
    // changes it.
    void showNamesVisibly() {
        list_->setText(madeVisible(list_->getText()));
        for (std::size_t row = 1; row <= list_->getCount(); ++row) {
            finalcut::FListBoxItem& item = list_->getItem(row);
            item.setText(madeVisible(item.getText()));
        }
        const finalcut::FString shown = madeVisible(nameLine_->getText());
        if (shown == nameLine_->getText()) return;
        hiddenName_ = nameLine_->getText().trim().toString();
        nameLine_->setText(shown);
        shownName_ = shown;
    }

    // The framework writes the folder again whenever the dialog is fitted to the screen.
    void adjustSize() override {
        finalcut::FFileDialog::adjustSize();
        if (nameLine_ && list_) showNamesVisibly();
    }

    // The framework's getSelectedFile() gives the highlighted list entry, not what was typed;
    // the name line holds both, since picking an entry writes it there.
    std::string typedName() const {
        if (nameLine_->getText() == shownName_) return hiddenName_;
        return nameLine_->getText().trim().toString();
    }

    // On Enter the framework takes any name with a '/' for a folder and, when it is a file,
    // jumps to the root. A path to a file is taken instead, as the Open button takes it.
    void onKeyDown(finalcut::FKeyEvent* event) override {
        // The name line is the framework's own: it hears of its keys here first.
        const bool onName = getFocusWidget() == nameLine_;
        if (onName && focusSeen_ != nameLine_) replacement_.select();  // entered again
        focusSeen_ = getFocusWidget();
        if (onName) replacement_.beforeKey(*nameLine_, event->key());
        if (isEnter(event->key()) && onName && namesFileByPath()) {
            event->accept();
            done(ResultCode::Accept);
            return;
        }
        finalcut::FFileDialog::onKeyDown(event);
        showNamesVisibly();
    }

    // The framework opens its own error boxes over the dialog, such as for a folder that
    // cannot be read.
    void onWindowInactive(finalcut::FEvent* event) override {
        finalcut::FFileDialog::onWindowInactive(event);
        withoutWindowMenuOnBoxOf(*this);
    }

    // Wildcards, "~" and folders stay the framework's: it lists, goes home, changes folder.
    bool namesFileByPath() const {
        const std::string name = typedName();
        if (name.find('/') == std::string::npos || name.find_first_of("*?~") != std::string::npos)
            return false;
        return !isDirectory(name.front() == '/' ? name : getPath().toString() + name);
    }

    finalcut::FLineEdit* nameLine_ = nullptr;
    finalcut::FListBox* list_ = nullptr;
    finalcut::FString shownName_;  // what the name line shows for hiddenName_
    std::string hiddenName_;
    // Like the console's own input lines, the proposed name goes once the operator types.
    TypedReplacement replacement_;
    finalcut::FWidget* focusSeen_ = nullptr;
};

}  // namespace

std::optional<DialogChoice> chooseFile(FileDialogKind kind, const std::string& title,
                                       const std::string& directory, const std::string& wildcard) {
    const auto dialog = buildOrTrace(
        [&] { return std::make_unique<ProjectFileDialog>(kind, title, directory, wildcard); },
        "the file dialog");
    if (!dialog) return std::nullopt;
    return dialog->run();
}
