/* A library that carries nothing but the search library's version resource. */
int qm_version_probe(void) {
    return 0;
}
