// The text thread: every task runs on the same thread whoever asks, failures come back to the
// caller, and a task may ask again without waiting on itself.
#include "engine/texto/fio_das_fontes.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(FioDasFontes, UmSoFioDevolveErrosEAceitaPedidoDeDentro) {
  std::set<std::thread::id> onde;
  std::vector<std::thread> pedintes;
  for (int i = 0; i < 4; ++i) {
    pedintes.emplace_back(
        [&] { engine::no_fio_das_fontes([&] { onde.insert(std::this_thread::get_id()); }); });
  }
  for (auto& t : pedintes) t.join();
  ASSERT_EQ(onde.size(), 1u);
  EXPECT_NE(*onde.begin(), std::this_thread::get_id());

  EXPECT_THROW(engine::no_fio_das_fontes([] { throw std::runtime_error("fonte"); }),
               std::runtime_error);

  bool dentro = false;
  engine::no_fio_das_fontes([&] { engine::no_fio_das_fontes([&] { dentro = true; }); });
  EXPECT_TRUE(dentro);
}

}  // namespace
