/*
 * Tests what ConversionOptionsState derives from its plain fields: whether plugin macros run and
 * which page bounds apply.
 */
#include "core/state/conversionoptions.h"

#include <gtest/gtest.h>

TEST(ConversionOptions, PluginSaveAloneStillRunsTheMacros)
{
    ConversionOptionsState state;
    EXPECT_FALSE(state.RunsPluginMacros());
    state.pluginSave = true;
    EXPECT_TRUE(state.RunsPluginMacros());
}

TEST(ConversionOptions, PageBoundsNotAboveZeroOrNotAskedForAreNone)
{
    ConversionOptionsState state;
    // The 5 counts only once pagesFromTo is set; the 0 gives no last page even then.
    state.pageFrom = 5;
    state.pageTo = 0;
    EXPECT_EQ(state.FirstPage(), std::nullopt); // the page range is not chosen
    state.pagesFromTo = true;
    EXPECT_EQ(state.FirstPage(), 5);
    EXPECT_EQ(state.LastPage(), std::nullopt);
    state.pageTo = 7;
    EXPECT_EQ(state.LastPage(), 7);
}
