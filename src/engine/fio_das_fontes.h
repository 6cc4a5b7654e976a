// The one thread that lays out and draws text.
#pragma once

#include <functional>

namespace engine {

// Runs `tarefa` on the thread that owns every Pango object of the process and waits for it; an
// exception it throws is thrown here. Called from that thread itself, it runs the task in place.
//
// The libvips text operation lays out and draws on the calling thread's own Pango font map, which
// Pango frees when that thread ends, while cairo's font caches are shared by the whole process.
// With names drawn on pool workers that end with their batch, batches of hundreds of names crashed
// now and then inside GLib, in the hash-table lookups of a font map's caches, even with every
// drawing behind one lock. On one thread that lives as long as the program there is one font map,
// never freed, and nothing of Pango's or cairo's fonts is touched from two threads.
void no_fio_das_fontes(const std::function<void()>& tarefa);

}  // namespace engine
