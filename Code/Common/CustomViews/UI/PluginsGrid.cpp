/*
 * Shows plugins as store-backed cards inside reusable grid cells. The base grid calls two lambdas:
 * one makes an empty cell, the other binds a cell to the plugin at an index. The cell then creates
 * its card while it is shown and drops it when it is hidden itself, so a recycled cell never keeps
 * the previous plugin's card. Actions passed on by a card travel through a small forwarder that
 * adds the plugin's identifier.
 */
#include "Code/Common/CustomViews/UI/PluginsGrid.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Code/Common/CustomViews/Row/UI/PluginLargeRowContainer.h"
#include "Code/Common/CustomViews/Row/UI/PluginMediumRowContainer.h"

namespace tessaloom {

namespace {

// One cell of the grid: the card of the plugin bound to it, made when the cell is shown and dropped
// when the grid parks it, so a card off screen follows no state.
class PluginGridCell final : public QWidget {
public:
    using Make = std::function<QWidget*(const Plugin&, QWidget*)>;

    PluginGridCell(Make make, QWidget* parent) : QWidget(parent), make_(std::move(make)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // Replaces the card even if the plugin is the same. A hidden cell only remembers the plugin,
    // and showEvent makes the card later.
    void bind(const Plugin& plugin) {
        plugin_ = plugin;
        dropCard();
        if (!isHidden()) makeCard();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // When a hidden page returns, its cells still have their cards; the check prevents a
        // second one. A cell shown before its first bind has no plugin and stays empty.
        if (!card_ && plugin_) makeCard();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (isHidden()) dropCard();  // parked by the grid, not merely inside a hidden page
    }

private:
    void makeCard() {
        card_ = make_(*plugin_, this);
        layout()->addWidget(card_);
        card_->show();
    }
    void dropCard() {
        if (!card_) return;
        card_->hide();
        // Deferred, since the card may be dropped while one of its own handlers is still running.
        card_->deleteLater();
        card_ = nullptr;
    }

    Make make_;
    std::optional<Plugin> plugin_;
    QWidget* card_ = nullptr;
};

}  // namespace

// The row height follows the same large-or-medium choice as the card factory below; the two must
// agree.
int PluginsGrid::cardHeight(SectionSize size) {
    return size == SectionSize::large ? PluginRowMetrics::large().height : PluginRowMetrics::medium().height;
}

// The lambdas reach the base before this class's members are initialised, so no cell may be
// requested until setCount at the end of the body.
PluginsGrid::PluginsGrid(std::shared_ptr<Store> store, SectionSize size, std::vector<Plugin> plugins, Action action,
                         AdaptiveGridMetrics columns, std::function<void()> loadMoreAction, QWidget* parent)
    : AdaptiveGrid(
          columns, cardHeight(size), rowSpacing,
          [this](QWidget* parent) -> QWidget* {
              return new PluginGridCell(
                  [this](const Plugin& plugin, QWidget* cell) -> QWidget* {
                      // Captures the identifier and the shared action by value, so it depends
                      // neither on the grid nor on the plugins_ element, which setPlugins
                      // replaces.
                      auto forward = [action = action_, id = plugin.id](const PluginActions& passed) {
                          if (*action) (*action)(id, passed);
                      };
                      if (size_ == SectionSize::large) return new PluginLargeRowContainer(store_, plugin, forward, cell);
                      return new PluginMediumRowContainer(store_, plugin, forward, cell);
                  },
                  parent);
          },
          [this](QWidget* cell, int index) {
              static_cast<PluginGridCell*>(cell)->bind(plugins_.at(static_cast<std::size_t>(index)));
          },
          parent),
      store_(std::move(store)),
      size_(size),
      plugins_(std::move(plugins)),
      action_(std::make_shared<Action>(std::move(action))) {
    // The cards sit on the page itself: nothing of the grid paints behind them.
    widget()->setAttribute(Qt::WA_TranslucentBackground, false);
    widget()->setAttribute(Qt::WA_NoSystemBackground, false);
    setLastCellShownAction(std::move(loadMoreAction));
    setCount(static_cast<int>(plugins_.size()));
}

// The list must be replaced before the count: growing from 20 to 40 the other way round could bind
// index 20 against the old list, where at() throws.
void PluginsGrid::setPlugins(std::vector<Plugin> plugins) {
    plugins_ = std::move(plugins);
    setCount(static_cast<int>(plugins_.size()));
}

}  // namespace tessaloom
