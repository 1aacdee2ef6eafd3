#include "ui/radio_cluster.h"

#include <algorithm>

namespace {

// The arrow keys belong to the cluster: on a bare radio button they would move the focus
// out of it instead of changing the choice.
template <typename Base>
class ClusterItem final : public Base {
public:
    ClusterItem(const finalcut::FString& label, RadioCluster* cluster)
        : Base(label, cluster), cluster_(cluster) {}

private:
    void onKeyPress(finalcut::FKeyEvent* event) override {
        switch (event->key()) {
        case finalcut::FKey::Up:
        case finalcut::FKey::Left:
            cluster_->step(-1);
            event->accept();
            return;
        case finalcut::FKey::Down:
        case finalcut::FKey::Right:
            cluster_->step(1);
            event->accept();
            return;
        case finalcut::FKey::Tab:
        case finalcut::FKey::Back_tab:
            cluster_->leave(event->key() == finalcut::FKey::Tab);
            event->accept();
            return;
        default:
            Base::onKeyPress(event);
        }
    }

    RadioCluster* cluster_;
};

// Column of item i, laid out as Turbo Vision lays out a cluster: a new column every `rows` items,
// each as wide as its longest text plus the marker.
std::vector<int> columnStarts(const std::vector<std::string>& items, int rows) {
    std::vector<int> starts;
    int column = 0;
    int widest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i % rows == 0) {
            column += widest + 6;
            widest = 0;
        }
        widest = std::max(widest, int(items[i].size()));
        starts.push_back(column);
    }
    return starts;
}

}  // namespace

RadioCluster::RadioCluster(finalcut::FWidget* parent, Kind kind, TRect bounds,
                           const std::vector<std::string>& items)
    : finalcut::FButtonGroup(parent), kind_(kind) {
    // The group keeps a one-cell inset on every side; grow it so the items sit on the bounds.
    setGeometry(finalcut::FPoint{bounds.ax - 1, bounds.ay - 1},
                finalcut::FSize{std::size_t(bounds.width() + 2), std::size_t(bounds.height() + 2)});
    unsetBorder();
    const int rows = std::max(1, bounds.height());
    const auto starts = columnStarts(items, rows);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const finalcut::FString label{items[i]};
        finalcut::FToggleButton* button =
            kind == Kind::Radio ? static_cast<finalcut::FToggleButton*>(
                                      new ClusterItem<finalcut::FRadioButton>(label, this))
                                : static_cast<finalcut::FToggleButton*>(
                                      new ClusterItem<finalcut::FCheckBox>(label, this));
        const int width = int(items[i].size()) + 4;
        button->setGeometry(finalcut::FPoint{starts[i] + 2, int(i % rows) + 1},
                            finalcut::FSize{std::size_t(width), 1});
        if (starts[i] + 1 >= bounds.width())
            button->hide();  // no room in the cluster: not there to choose
        buttons_.push_back(button);
    }
    if (kind_ == Kind::Radio) setValue(0);
}

uint16_t RadioCluster::value() const {
    uint16_t value = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]->isChecked()) continue;
        if (kind_ == Kind::Radio) return uint16_t(i);
        value |= uint16_t(1u << i);
    }
    return value;
}

void RadioCluster::setValue(uint16_t value) {
    const bool focused = focusedIndex() >= 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool checked = kind_ == Kind::Radio ? i == value : (value >> i) & 1u;
        buttons_[i]->setChecked(checked);
    }
    // A record loaded into a dialog that opens on the cluster: the cursor goes with the
    // mark, so Space keeps it and the arrows move on from it.
    if (focused && kind_ == Kind::Radio)
        focusSelection();
    else
        redraw();
}

void RadioCluster::focusSelection() {
    if (buttons_.empty()) return;
    const int chosen = kind_ == Kind::Radio ? value() : 0;
    auto* target = buttons_[std::min<std::size_t>(chosen, buttons_.size() - 1)];
    if (!target->isHidden())
        target->setFocus();
    else
        buttons_.front()->setFocus();
    redraw();
}

int RadioCluster::focusedIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->hasFocus()) return int(i);
    return -1;
}

void RadioCluster::step(int delta) {
    const int count = int(buttons_.size());
    const int from = kind_ == Kind::Radio ? int(value()) : std::max(0, focusedIndex());
    // Round the items shown: a hidden one stands for something not there, such as a port
    // the machine does not have.
    for (int tried = 1; tried <= count; ++tried) {
        const int to = ((from + tried * delta) % count + count) % count;
        auto* target = buttons_[std::size_t(to)];
        if (target->isHidden()) continue;
        if (kind_ == Kind::Radio) setValue(uint16_t(to));
        target->setFocus();
        redraw();
        return;
    }
}

void RadioCluster::leave(bool forward) {
    // The group itself would wrap the focus round its own items.
    if (forward)
        focusNextChild();
    else
        focusPrevChild();
}

void RadioCluster::onFocusIn(finalcut::FFocusEvent* event) {
    finalcut::FButtonGroup::onFocusIn(event);
    focusSelection();
}
