/*
 * Prints the lowercase mappings of the 16-bit code points as table rows of first unit, count,
 * stride and delta, joining neighbours one or two apart that shift by the same delta; totals go to
 * stderr.
 */
#include <wctype.h>
#include <locale.h>
#include <stdio.h>
int main(){ locale_t l=newlocale(LC_CTYPE_MASK,"C.UTF-8",(locale_t)0);
 unsigned f[70000],t[70000]; int n=0;
 for(unsigned c=0;c<0x10000;c++){ if(c>=0xD800&&c<=0xDFFF) continue; unsigned d=towlower_l(c,l); if(d!=c && d<0x10000){f[n]=c;t[n]=d;n++;} }
 /* runs: first, count, stride, delta */
 int i=0, runs=0;
 while(i<n){ int j=i+1; int stride=0; int delta=(int)t[i]-(int)f[i];
   if(j<n && (int)t[j]-(int)f[j]==delta && (f[j]-f[i]==1||f[j]-f[i]==2)) { stride=f[j]-f[i];
     while(j<n && f[j]-f[j-1]==(unsigned)stride && (int)t[j]-(int)f[j]==delta) j++; }
   printf("    {0x%04X, %d, %d, %d},\n", f[i], j-i, stride?stride:1, delta); i=j; runs++; }
 fprintf(stderr,"%d runs %d maps\n",runs,n); }
