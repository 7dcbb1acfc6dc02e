// The main window on a screen at 144 DPI (150 %): every figure of the layout grows with the DPI, as
// DEFAULT_GUI_FONT does, so the captions still fit. Runs in a Wine prefix of its own (E2E_DPI=144).
#include "e2e.h"

#include <commctrl.h>

#include "../expected_texts.h"

static const int ScaledDpi = 144;

static int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Each control's place, from the 96-DPI layout times 1.5, rounded as MulDiv rounds.
static const struct {
    int id;
    RECT rect;   // in the main window's client area
} ScaledControls[] = {
    /* id             left  top  right bottom */
    { ListId,         { 15,  15,  885, 533 } },
    { TextPageId,     { 15,  15,  885, 533 } },
    { SwitchId,       { 15,  548, 240, 586 } },
    { MinimizeAllId,  { 353, 548, 578, 586 } },
    { CancelId,       { 660, 548, 885, 586 } },
};

static testing::AssertionResult Near(const RECT& seen, const RECT& expected)
{
    auto off = [](LONG a, LONG b) { return a - b > 1 || b - a > 1; };
    if (off(seen.left, expected.left) || off(seen.top, expected.top) || off(seen.right, expected.right) ||
        off(seen.bottom, expected.bottom))
        return testing::AssertionFailure() << "at " << seen.left << "," << seen.top << " to " << seen.right << ","
                                           << seen.bottom << ", expected " << expected.left << "," << expected.top
                                           << " to " << expected.right << "," << expected.bottom << " (within 1 pixel)";
    return testing::AssertionSuccess();
}

class HighDpi : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ScreenDpi(), ScaledDpi) << "this suite needs a screen at 144 DPI: run it with E2E_DPI=144";
        ASSERT_TRUE(LaunchReady(program));
    }
    Program program;
};

TEST_F(HighDpi, TheWindowIsScaledAndCentred)
{
    RECT client = ClientRectOf(program.main);
    EXPECT_EQ(client.right - client.left, 900);
    EXPECT_EQ(client.bottom - client.top, 600);
    RECT frame = { 0, 0, 900, 600 };
    AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU, FALSE, 0);
    RECT outer = WindowRectOf(program.main);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    EXPECT_EQ(width, frame.right - frame.left);
    EXPECT_EQ(height, frame.bottom - frame.top);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

TEST_F(HighDpi, EachControlIsAtItsScaledPlaceAndEveryCaptionFits)
{
    for (const auto& row : ScaledControls) {
        SCOPED_TRACE("control " + std::to_string(row.id));
        HWND control = Control(program, row.id);
        EXPECT_NE(control, nullptr);
        if (!control)
            continue;
        EXPECT_TRUE(Near(RectInParent(control), row.rect));
        if (row.id >= SwitchId) {
            EXPECT_TRUE(CaptionFits(control));
        }
    }
    // The captions are measured in the font the program gave them, which must have grown with the DPI.
    FontReading font;
    ASSERT_TRUE(ReadControlFont(Control(program, SwitchId), font));
    EXPECT_EQ(font.dpi, ScaledDpi) << "the program does not see the scaled screen";
    EXPECT_EQ(Hex(font.font), Hex(font.stockGuiFont));
    EXPECT_GT(font.text.cy, 13 * ScaledDpi / 96) << "DEFAULT_GUI_FONT did not grow";
}

// The system asks for icons of 48 and 24 pixels: the class has the images drawn for those sizes, not
// the 96-DPI ones scaled.
TEST_F(HighDpi, TheIconsAreTheImagesDrawnForTheScaledSizes)
{
    ClassIcon bigIcon, smallIcon;
    ASSERT_TRUE(ReadClassIcons(program.main, bigIcon, smallIcon)) << "the probe DLL did not answer";
    EXPECT_EQ(bigIcon.wanted, 48);
    EXPECT_EQ(smallIcon.wanted, 24);
    EXPECT_TRUE(HasTheExesIcons(program.main));
}

TEST_F(HighDpi, TheColumnIsScaled)
{
    ListColumn column = ListColumnAt(Control(program, ListId), 0);
    ASSERT_TRUE(column.exists);
    EXPECT_EQ(column.width, 858);
}

TEST_F(HighDpi, TheHeadingEndsWithTheColumnsOwnDivider)
{
    EXPECT_TRUE(HeadingEndsWithTheColumn(Control(program, ListId)));
}

TEST_F(HighDpi, ListIconsAreTheScreensSmallIconSize)
{
    Fixture fixture;
    ASSERT_TRUE(OpenFixture(fixture, { "Fixture" }));
    ASSERT_TRUE(PressKey(program.main, VK_F5));
    std::string label = "Fixture";
    ASSERT_TRUE(WaitForRebuiltList(Control(program, ListId), fixture.window, &label));
    EXPECT_TRUE(IconIsSmallIconSize(program, fixture.window));
}
