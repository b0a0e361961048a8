/* An HTML converter library without its conversion entry. */
__attribute__((visibility("default"))) int InitQmpCnv(void) {
    return 1;
}
