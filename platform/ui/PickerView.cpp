/*
 * Caches each column's rows, titles and views from the data source and delegate at reload time.
 * The queries afterwards read only that cache. Selection is clamped to the rows that were loaded.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

namespace platform::ui {

std::shared_ptr<PickerView> PickerView::create(const Rect& frame) {
    return std::make_shared<PickerView>(frame);
}

PickerView::PickerView(const Rect& frame) : View(frame) {}

void PickerView::load(long c) {
    Component& comp = components_[static_cast<std::size_t>(c)];
    // No data source, or a negative count, means zero rows.
    const long rows = dataSource == nullptr ? 0 : std::max(0L, dataSource->numberOfRowsInComponent(*this, c));
    // The old views are kept aside so that each row's delegate call receives the view it returned
    // for that row last time.
    const auto oldViews = comp.views;
    comp.titles.assign(static_cast<std::size_t>(rows), std::nullopt);
    comp.views.assign(static_cast<std::size_t>(rows), nullptr);
    for (long r = 0; r < rows; ++r) {
        if (delegate == nullptr)
            continue;
        auto reusing =
            static_cast<std::size_t>(r) < oldViews.size() ? oldViews[static_cast<std::size_t>(r)] : nullptr;
        comp.views[static_cast<std::size_t>(r)] = delegate->viewForRow(*this, r, c, reusing);
        // A title is asked for only when the delegate gives no view, so a row with a view has no
        // title.
        if (!comp.views[static_cast<std::size_t>(r)]) {
            comp.titles[static_cast<std::size_t>(r)] = delegate->titleForRow(*this, r, c);
        }
    }
    // The selection stays if it is still in range, else it is clamped: row 7 with 5 rows now gives
    // row 4. With no rows it stores 0, which selectedRowInComponent reports as -1.
    comp.selected = rows == 0 ? 0 : std::clamp(comp.selected, 0L, rows - 1);
}

void PickerView::reloadAllComponents() {
    const long count =
        dataSource == nullptr ? 0 : std::max(0L, dataSource->numberOfComponentsInPickerView(*this));
    // Shrinking drops the trailing columns; new columns start with row 0 selected.
    components_.resize(static_cast<std::size_t>(count));
    for (long c = 0; c < count; ++c)
        load(c);
}

void PickerView::reloadComponent(long component) {
    if (component < 0 || component >= numberOfComponents())
        return;
    load(component);
}

long PickerView::numberOfRowsInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return static_cast<long>(components_[static_cast<std::size_t>(component)].titles.size());
}

long PickerView::selectedRowInComponent(long component) const {
    if (numberOfRowsInComponent(component) == 0)
        return -1;
    return components_[static_cast<std::size_t>(component)].selected;
}

// Rows or columns out of range are ignored; the animated flag is not used.
void PickerView::selectRow(long row, long component, bool) {
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    components_[static_cast<std::size_t>(component)].selected = row;
}

bool PickerView::spinToRow(long row, long component) {
    if (!userInteractionEnabled || !isVisible() || row < 0 || row >= numberOfRowsInComponent(component))
        return false;
    components_[static_cast<std::size_t>(component)].selected = row;
    if (delegate != nullptr)
        delegate->didSelectRow(*this, row, component);
    return true;
}

std::optional<std::string> PickerView::titleOfRow(long row, long component) const {
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return std::nullopt;
    return components_[static_cast<std::size_t>(component)].titles[static_cast<std::size_t>(row)];
}

std::shared_ptr<View> PickerView::viewOfRow(long row, long component) const {
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return nullptr;
    return components_[static_cast<std::size_t>(component)].views[static_cast<std::size_t>(row)];
}

std::string PickerView::describe() const {
    std::string out = className();
    for (long c = 0; c < numberOfComponents(); ++c) {
        const long row = selectedRowInComponent(c);
        std::string shown;
        if (auto title = titleOfRow(row, c))
            shown = *title;
        // A row's view text wins over its title; a column with no rows shows as [].
        if (auto view = viewOfRow(row, c))
            shown = view->displayText();
        out += " [" + shown + "]";
    }
    return out;
}

}  // namespace platform::ui
