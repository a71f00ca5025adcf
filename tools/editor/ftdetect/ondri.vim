" The knowledge files of Ondri's DATA folder, by name: ".data" alone is too
" common to claim.
autocmd BufNewFile,BufRead BRN.data,JNT.data,CNV.data,CAS.data,PN1.data,PN2.data,PNF.data,SPC.data,STR.data setfiletype ondri
" The knowledge source that ondri-compile reads.
autocmd BufNewFile,BufRead *.ondri setfiletype ondrisource
