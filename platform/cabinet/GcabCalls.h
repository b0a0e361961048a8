// libgcab, with the GIO it brings, is opened when a cabinet is first made or read: most runs of
// the programs never touch one. Included instead of <libgcab.h>, this routes the calls the engines
// make to gcab and GIO through the opened library (GLib itself comes with Qt and is called
// directly).
#pragma once
#include "platform/win/OpenedLibrary.h"

#include <libgcab.h>

#ifndef QM_LIBGCAB_SONAME
#define QM_LIBGCAB_SONAME "libgcab-1.0.so.0"
#endif

#define QM_GCAB_CALL(name) QM_OPENED_CALL(QM_LIBGCAB_SONAME, name)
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
