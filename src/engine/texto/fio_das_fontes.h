// The one thread that lays out and draws text.
#pragma once

#include <functional>

namespace engine {

// Runs `tarefa` on the thread that owns every Pango object of the process and waits for it; an
// exception it throws is thrown here. Called from that thread itself, it runs the task in place.
//
// The libvips text operation lays out and draws on the calling thread's own Pango font map, which
// Pango frees when that thread ends. Drawn on pool workers, each worker filled a font map of its
// own and let it go with its batch, with Pango objects on as many threads. Drawn here, there is one
// font map for the life of the program, its caches serve every batch, and nothing of Pango's is
// touched from two of our threads.
void no_fio_das_fontes(const std::function<void()>& tarefa);

}  // namespace engine
