/*
 * Feeds argument lists to the command-line parser and checks the parsed fields, or that a refusal
 * carries an error text.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using engine::CommandLine;

TEST(CommandLine, ParsesEveryOptionAndFiles) {
  auto cl = CommandLine::Parse(std::vector<std::string>{"--headless", "--frames", "30", "--fixed-time", "--seed", "7",
                                                        "--scene", "Sandbox", "--data-dir", "/tmp/d", "--screenshot",
                                                        "shot.png", "a.bmod", "b.bsave"});
  // Asserts rather than expects, because the fields below are read through the result.
  ASSERT_TRUE(cl.ok()) << cl.error();
  EXPECT_TRUE(cl->headless);
  EXPECT_TRUE(cl->fixedTime);
  EXPECT_EQ(cl->frames, 30);
  EXPECT_EQ(*cl->seed, 7u);
  EXPECT_EQ(cl->scene, "Sandbox");
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  EXPECT_EQ(cl->screenshot, "shot.png");
  EXPECT_EQ(cl->files, (std::vector<std::string>{"a.bmod", "b.bsave"}));
}

TEST(CommandLine, RefusesBadValues) {
  // The cases cover a missing value, text where a number belongs, a negative count and an unknown
  // option.
  for (auto args : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--seed", "x"}, {"--scene"}, {"--bogus"}}) {
    auto cl = CommandLine::Parse(args);
    EXPECT_FALSE(cl.ok()) << args[0];
    EXPECT_FALSE(cl.error().empty());
  }
}
