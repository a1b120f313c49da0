#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "Code/Common/Models/User.h"
#include "Modules/Auth/AuthRouting.h"
#include "Modules/HeaderBar/UI/HeaderBarRoutingViews.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/MainExecutor.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace tessaloom {

class SearchService;
class StyledButton;
class HeaderSearchBox;

// The bar across the top of the main window: the search field, the logo, and the account controls
// (log-in and sign-up while nobody is signed in, else the profile button with the first name).
//
// What is typed goes through a SearchService on `main`: once per pause in typing the newest text is
// written to `searchQuery`. The field starts empty and never reads the store back; the clear button
// empties it and sends the empty text directly. The log-in and sign-up buttons open the router's
// sheet on their screen and dispatch nothing. The text, the focus and the open sheet are this view's
// own and survive every props update.
class HeaderBarComponent final : public QWidget {
public:
    using AuthScreen = AuthRouting::Route::Id;

    struct Props {
        unaflow::Router<HeaderBarRoutingViews> router;
        std::function<void(const std::string&)> searchQuery;  // writes only
        bool isUserLoggedIn = false;
        User user;
        std::function<void()> profileAction;
        // The executor the search delays run on (the GUI thread's).
        std::shared_ptr<unaflow::MainExecutor> main;

        friend bool operator==(const Props& a, const Props& b) {
            return a.isUserLoggedIn == b.isUserLoggedIn && a.user == b.user;
        }
    };

    static constexpr int height = 60;

    HeaderBarComponent();
    ~HeaderBarComponent() override;

    void setProps(const Props& props);

    // The view's own state.
    const std::string& searchText() const { return searchQuery_; }
    const std::optional<AuthScreen>& isAuthPresented() const { return isAuthPresented_; }
    QDialog* presentedSheet() const { return sheet_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void textEdited(const QString& text);
    void clearSearch();
    void presentAuth(AuthScreen screen);
    void startSearchService();
    void refreshAccount();

    std::optional<Props> props_;
    std::string searchQuery_;
    std::optional<AuthScreen> isAuthPresented_;
    std::shared_ptr<SearchService> searchService_;
    bool focusReleaseScheduled_ = false;

    HeaderSearchBox* searchBox_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* cross_ = nullptr;
    QStackedWidget* account_ = nullptr;
    QAbstractButton* profile_ = nullptr;
    QPointer<QDialog> sheet_;
};

}  // namespace tessaloom
