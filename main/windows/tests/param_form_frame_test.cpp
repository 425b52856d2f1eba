// What the two parameter forms do alike.
#include "main/windows/expert_form.h"
#include "main/testing/param_form_testing.h"
#include "main/windows/simple_form.h"

#include <QPushButton>

// Runs each typed test body once for TForm4 and once for TForm5 through their common fixture, so
// what is stated here must hold for both forms.
template <class Forme>
class CadreParametrage : public EssaiFormeParametrage<Forme> {};

using Formes = ::testing::Types<TForm4, TForm5>;
TYPED_TEST_SUITE(CadreParametrage, Formes);

TYPED_TEST(CadreParametrage, OkWithoutAChangeSavesNothing) {
    this->ouvrir();
    this->cliquer(findControl<QPushButton>(this->form, "Button1"));
    EXPECT_TRUE(this->messages().isEmpty());
    // No plan file at this path means Ok wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(this->plan.CheminPlan));
    EXPECT_EQ(this->confirmations, 0);
    EXPECT_FALSE(this->form->isVisible());
}
