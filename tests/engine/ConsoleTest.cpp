/*
 * Checks the text that reaches an installed sink: ConsoleLine puts the place and a colon before
 * its formatted message, while ConsoleText adds nothing.
 */
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/ConsoleCapture.h"

TEST(Console, LinesNameWhereAndWhatAndReachTheInstalledSink) {
    ScopedConsoleCapture capture;
    ConsoleLine("Data/Levels/Meadow.xml", "unknown element \"%s\" skipped", "Fnord");
    ConsoleText("TongueFlick!!!");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], "Data/Levels/Meadow.xml: unknown element \"Fnord\" skipped");
    EXPECT_EQ(capture.Lines()[1], "TongueFlick!!!");
}
