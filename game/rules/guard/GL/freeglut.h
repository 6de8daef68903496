// Stands in front of the real header for the rules library only.
#error "the rules draw, play and open nothing: this belongs to render, audio or shell"
