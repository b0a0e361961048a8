// libgcab, with the GIO it brings, is opened when a cabinet is first made or read: most runs of
// the programs never touch one, and the loader's work on those libraries at start was a large
// part of a start. Included instead of <libgcab.h>, this routes the calls the engines make to
// gcab and GIO through the opened library (GLib itself is loaded with Qt and is called directly).
#pragma once
#include <libgcab.h>

// Whether the library is open (it is opened at the first call); errno is ELIBACC when it is
// missing.
bool GcabLoaded();
// The opened library's function of that name; null when it is missing.
void* GcabCall(const char* name);

#define QM_GCAB_CALL(name) (*reinterpret_cast<decltype(&::name)>(GcabCall(#name)))
#define gcab_cabinet_add_folder QM_GCAB_CALL(gcab_cabinet_add_folder)
#define gcab_cabinet_extract_simple QM_GCAB_CALL(gcab_cabinet_extract_simple)
#define gcab_cabinet_get_folders QM_GCAB_CALL(gcab_cabinet_get_folders)
#define gcab_cabinet_load QM_GCAB_CALL(gcab_cabinet_load)
#define gcab_cabinet_new QM_GCAB_CALL(gcab_cabinet_new)
#define gcab_cabinet_write_simple QM_GCAB_CALL(gcab_cabinet_write_simple)
#define gcab_file_get_attributes QM_GCAB_CALL(gcab_file_get_attributes)
#define gcab_file_get_bytes QM_GCAB_CALL(gcab_file_get_bytes)
#define gcab_file_get_date_time QM_GCAB_CALL(gcab_file_get_date_time)
#define gcab_file_get_name QM_GCAB_CALL(gcab_file_get_name)
#define gcab_file_get_size QM_GCAB_CALL(gcab_file_get_size)
#define gcab_file_new_with_bytes QM_GCAB_CALL(gcab_file_new_with_bytes)
#define gcab_file_set_attributes QM_GCAB_CALL(gcab_file_set_attributes)
#define gcab_file_set_date_time QM_GCAB_CALL(gcab_file_set_date_time)
#define gcab_folder_add_file QM_GCAB_CALL(gcab_folder_add_file)
#define gcab_folder_get_files QM_GCAB_CALL(gcab_folder_get_files)
#define gcab_folder_new QM_GCAB_CALL(gcab_folder_new)
#define g_object_unref QM_GCAB_CALL(g_object_unref)
#define g_file_new_for_path QM_GCAB_CALL(g_file_new_for_path)
#define g_file_read QM_GCAB_CALL(g_file_read)
#define g_memory_output_stream_new_resizable QM_GCAB_CALL(g_memory_output_stream_new_resizable)
#define g_memory_output_stream_get_data QM_GCAB_CALL(g_memory_output_stream_get_data)
#define g_memory_output_stream_get_data_size QM_GCAB_CALL(g_memory_output_stream_get_data_size)
#define g_output_stream_close QM_GCAB_CALL(g_output_stream_close)
