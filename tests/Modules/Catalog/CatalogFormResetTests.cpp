// The three catalog pages' forms go back to their first state on a reset of their own form, and only
// on that one.
#include <gtest/gtest.h>

#include <string>

#include "Modules/CategoryDetails/CategoryDetailsForm.h"
#include "Modules/MainCatalog/MainCatalogForm.h"
#include "Modules/SectionDetails/SectionDetailsForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

template <class Form>
class CatalogFormReset : public ::testing::Test {};

// Each form with a form of another page, whose reset must leave it alone.
template <class Form, class Other>
struct FormPair {
    using Subject = Form;
    using Bystander = Other;
};
using CatalogForms = ::testing::Types<FormPair<MainCatalogForm, CategoryDetailsForm>,
                                      FormPair<CategoryDetailsForm, SectionDetailsForm>,
                                      FormPair<SectionDetailsForm, MainCatalogForm>>;
TYPED_TEST_SUITE(CatalogFormReset, CatalogForms);

TYPED_TEST(CatalogFormReset, ItsOwnResetBringsBackTheFirstState) {
    using Form = typename TypeParam::Subject;
    Form form = Form::initial();
    const auto flowId = form.paginator.flowId();
    form.reduce(unaflow::AnyAction(unaflow::Actions::Error(std::string("The page failed"), flowId)));
    form.reduce(unaflow::AnyAction(unaflow::Actions::LoadPage(2, flowId)));
    form.presentRoute = decltype(form.presentRoute)::value_type::pluginDetails(Plugin::Id{7});
    if constexpr (requires { form.sortedType; }) form.sortedType = PluginSortedType::zToA;
    ASSERT_TRUE(form.paginator.isLoading());
    ASSERT_TRUE(form.alert.isPresented());

    const Form busy = form;
    form.reduce(unaflow::AnyAction(unaflow::Actions::ResetForm<typename TypeParam::Bystander>{}));
    EXPECT_EQ(form, busy) << "another page's reset";

    form.reduce(unaflow::AnyAction(unaflow::Actions::ResetForm<Form>{}));
    EXPECT_FALSE(form.alert.isPresented());
    Form expected = Form::initial();
    expected.alert = form.alert;  // every dismissed alert has an identifier of its own
    EXPECT_EQ(form, expected);
}

}  // namespace
}  // namespace tessaloom
